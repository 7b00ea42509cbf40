// The ad networks' settings documents: the mediation network's and the
// app-open network's, as the settings file and --ads files hold them.

#include "fuzz/FuzzSupport.h"
#include "platform/JsonRead.h"
#include "platform/sdk/AdNetworkSettings.h"
#include "platform/sdk/AppOpenNetwork.h"
#include "platform/sdk/SdkServices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace busrun;
    const std::string input = fuzz::text(data, size);
    parseAdNetworkSettings(input);
    JsonReadFailure failure;
    if (const auto document = readJson(input, "fuzz", failure)) AppOpenNetworkSettings::fromJson(*document);
    const auto file = fuzz::scratch() / "ad_networks.json";
    fuzz::writeFile(file, input);
    loadSdkSettings(file);
    return 0;
}
