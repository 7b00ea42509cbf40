// The push stream's reader: events come whole however the bytes are cut.

#include <gtest/gtest.h>

#include "platform/sdk/ServerSentEvents.h"

namespace busrun {
namespace {

// Feeds text to a ServerSentEvents reader in pieces of a chosen size and gathers the events it
// reports through its callback. One reader lives through the whole stream, since it must remember
// unfinished lines and events between calls. The tests vary the cuts, restart the reader half way
// through an event, and feed it a line without an end.
std::vector<ServerSentEvent> readInPieces(const std::string& stream, std::size_t piece) {
    ServerSentEvents reader;
    std::vector<ServerSentEvent> events;
    for (std::size_t at = 0; at < stream.size(); at += piece)
        reader.feed(stream.substr(at, piece), [&](const ServerSentEvent& e) { events.push_back(e); });
    return events;
}

TEST(ServerSentEvents, EventsComeWholeWhereverTheBytesAreCut) {
    // Four blocks give three events, as the comment block yields none. They use LF, CRLF and bare
    // CR line ends, and "data" without a colon counts as an empty value.
    const std::string stream =
        ": keep-alive\n\n"
        "id: 7\r\nevent: message\r\ndata: {\"a\":1}\r\n\r\n"
        "data: one\rdata:two\r\r"
        "retry: 250\nevent: other\ndata\n\n";
    // Pieces of 1 split each CRLF pair; 1000 delivers the stream in one call.
    for (std::size_t piece : {1u, 2u, 3u, 7u, 1000u}) {
        const auto events = readInPieces(stream, piece);
        ASSERT_EQ(events.size(), 3u) << "pieces of " << piece;
        EXPECT_EQ(events[0].type, "message");
        EXPECT_EQ(events[0].data, "{\"a\":1}");
        EXPECT_EQ(events[0].id, "7");
        EXPECT_EQ(events[1].data, "one\ntwo");
        EXPECT_EQ(events[1].id, "7") << "the last id carries on";
        EXPECT_EQ(events[2].type, "other");
        EXPECT_EQ(events[2].data, "");
    }
}

TEST(ServerSentEvents, ARestartDropsTheHalfReadEventButKeepsTheLastIdAndTheRetry) {
    ServerSentEvents reader;
    int events = 0;
    reader.feed("retry: 250\nid: 3\ndata: whole\n\ndata: half", [&](const ServerSentEvent&) { ++events; });
    reader.restart();
    // Without the restart this blank line would complete "half" as a second event.
    reader.feed("\n\n", [&](const ServerSentEvent&) { ++events; });
    EXPECT_EQ(events, 1);
    EXPECT_EQ(reader.lastId(), "3");
    EXPECT_EQ(reader.retryMilliseconds(), 250);
}

TEST(ServerSentEvents, AnEndlessLineIsRefused) {
    ServerSentEvents reader;
    const std::string block(64 * 1024, 'x');
    bool fits = true;
    // The bound lets slightly more than kMaxLine be offered, so a reader that never refuses ends
    // the loop with fits still true.
    for (std::size_t sent = 0; fits && sent <= ServerSentEvents::kMaxLine; sent += block.size())
        fits = reader.feed(block, [](const ServerSentEvent&) {});
    EXPECT_FALSE(fits);
}

}  // namespace
}  // namespace busrun
