// The answer of the configuration call as the remote values service gets
// it: written to the embedded default's config.json and fetched through the
// web requests (file://, with the document size cap applied while it
// arrives), then activated. Every value it brings is read as the game reads
// its remote values: as text, as a switch, as campaign lists and as the
// live-ops events document.

#include <thread>

#include "fuzz/FuzzSupport.h"
#include "modes/LiveOpsEventsData.h"
#include "platform/JsonRead.h"
#include "platform/net/WebRequests.h"
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/RemoteConfigService.h"
#include "promo/PromoCampaigns.h"

namespace {

// A fetch from a local file is over in a few polls; far more is a hang.
constexpr int kMaxPolls = 100000;

// The keys of the answer's values, when it is JSON at all.
std::vector<std::string> keysOf(const std::string& text) {
    std::vector<std::string> keys;
    busrun::JsonReadFailure failure;
    const auto doc = busrun::readJson(text, "config", failure);
    if (!doc || !doc->is_object()) return keys;
    const auto values = doc->find("values");
    if (values == doc->end() || !values->is_object()) return keys;
    for (const auto& [key, value] : values->items()) keys.push_back(key);
    return keys;
}

void readAsTheGameDoes(const std::string& value) {
    std::string error;
    (void)busrun::promo::readPopupCampaigns(value, error);
    (void)busrun::promo::readIconCampaigns(value, error);
    (void)busrun::LiveOpsEventsData::parse(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace busrun;
    const std::string text = fuzz::text(data, size);
    static const std::filesystem::path folder = [] {
        const auto f = fuzz::scratch() / "remote";
        std::filesystem::create_directories(f);
        return f;
    }();
    fuzz::writeFile(folder / "config.json", text);

    WebRequests web;
    MainThreadQueue queue;
    RemoteConfigService config(web, queue, nullptr);
    ServicesSource source;
    source.embeddedFolder = folder;
    config.setSource(source);
    config.setDefaults({{"a_switch", "false"}, {"a_name", "QXRXXX"}});
    bool fetched = false;
    config.fetch(0, [&](ServiceTask) { fetched = true; });
    int polls = 0;
    while (!fetched) {
        if (++polls > kMaxPolls) __builtin_trap();
        web.poll();
        queue.run();
        std::this_thread::yield();
    }
    config.activate();
    queue.run();
    for (const std::string& key : keysOf(text)) {
        (void)config.boolValue(key);
        readAsTheGameDoes(config.stringValue(key));
    }
    return 0;
}
