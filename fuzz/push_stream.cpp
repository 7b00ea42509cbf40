// The push message stream as it arrives: the bytes after the first four
// are the server-sent-events stream, cut into chunks whose lengths the
// first four bytes choose (so the cuts fall anywhere, inside a CR LF too).
// The events must come out the same whichever way the stream is cut, and
// each message event is read as the push service reads it.

#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/sdk/PushMessage.h"
#include "platform/sdk/PushMessaging.h"
#include "platform/sdk/ServerSentEvents.h"

namespace {

struct Heard {
    std::vector<busrun::ServerSentEvent> events;
    bool fits = true;
    std::string lastId;
    std::optional<long> retry;
};

bool same(const std::vector<busrun::ServerSentEvent>& a, const std::vector<busrun::ServerSentEvent>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.type == y.type && x.data == y.data && x.id == y.id;
    });
}

template <class Cut>
Heard hear(const std::string& stream, Cut cut) {
    Heard heard;
    busrun::ServerSentEvents reader;
    const auto emit = [&heard](const busrun::ServerSentEvent& e) { heard.events.push_back(e); };
    for (std::size_t at = 0; at < stream.size() && heard.fits;) {
        const std::size_t length = std::min(cut(), stream.size() - at);
        heard.fits = reader.feed(stream.substr(at, length), emit);
        at += length;
    }
    heard.lastId = reader.lastId();
    heard.retry = reader.retryMilliseconds();
    return heard;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace busrun;
    std::uint32_t seed = 0;
    const std::size_t seedBytes = std::min<std::size_t>(size, sizeof seed);
    std::memcpy(&seed, data, seedBytes);
    const std::string stream = fuzz::text(data + seedBytes, size - seedBytes);

    const Heard whole = hear(stream, [] { return std::string::npos; });
    // A small generator of chunk lengths from 1 to 16 bytes.
    std::uint32_t state = seed | 1u;
    const Heard cut = hear(stream, [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return std::size_t{1} + state % 16;
    });
    if (whole.fits != cut.fits || !same(whole.events, cut.events) || whole.lastId != cut.lastId ||
        whole.retry != cut.retry)
        __builtin_trap();

    for (const ServerSentEvent& e : whole.events) {
        if (e.type != PushMessaging::kMessageEvent) continue;
        std::string error;
        (void)parsePushMessage(e.data, error);
    }
    return 0;
}
