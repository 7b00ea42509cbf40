// The command line, one argument a line: every option and the KEY=VALUE
// texts of --ads and --app-open, which also go straight to the networks.

#include <vector>

#include "app/GameOptions.h"
#include "fuzz/FuzzSupport.h"
#include "platform/sdk/AdNetworkSettings.h"
#include "platform/sdk/AppOpenNetwork.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace busrun;
    const std::string input = fuzz::text(data, size);
    std::vector<std::string> words{"busrun"};
    std::size_t from = 0;
    while (from <= input.size()) {
        const std::size_t end = std::min(input.find('\n', from), input.size());
        words.push_back(input.substr(from, end - from));
        from = end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    std::string error;
    parseCommandLine(static_cast<int>(argv.size()), argv.data(), error);
    AdNetworkSettings mediation;
    AppOpenNetworkSettings appOpen;
    for (std::size_t k = 1; k < words.size(); ++k) {
        applyAdNetworkSetting(mediation, words[k]);
        appOpen.apply(words[k]);
    }
    return 0;
}
