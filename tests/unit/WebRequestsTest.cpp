// The web requests against a real server on the loopback address: answers
// come from poll() only, failures are told apart the way the game reports
// them, and oversized or endless answers are cut off while they arrive.

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/net/WebRequests.h"
#include "tests/unit/LoopbackServer.h"
#include "tests/unit/TempFolder.h"

namespace busrun {
namespace {

using testkit::LoopbackServer;
using testkit::pumpUntil;

// A PNG of width x height pixels, each of them (x, y, 7, 255).
std::string pngOf(int width, int height) {
    // Rows go in from the top, four bytes a pixel, so pixel (x, y) starts at byte (y * width + x)
    // * 4. The casts keep the low eight bits, so coordinates repeat from 256 on.
    std::vector<unsigned char> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rgba.insert(rgba.end(), {static_cast<unsigned char>(x), static_cast<unsigned char>(y), 7, 255});
    std::string png;
    // The writer may hand over the file in several pieces, so each one is appended. The lambda
    // captures nothing because the library takes a plain function pointer; the string reaches it
    // through the context argument. The last argument is the length of a row in bytes.
    stbi_write_png_to_func([](void* into, void* data, int size) { static_cast<std::string*>(into)->append(static_cast<char*>(data), size); },
                           &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

// The first bytes of a PNG whose header claims a size; no pixels follow.
std::string pngHeaderClaiming(unsigned width, unsigned height) {
    // The first 33 bytes of a PNG are the 8-byte signature and the whole 25-byte header chunk, so
    // the cut falls just before the pixel data.
    std::string png = pngOf(1, 1).substr(0, 33);
    for (int i = 0; i < 4; ++i) {
        // PNG stores sizes with the highest byte first, width at 16 to 19 and height at 20 to 23.
        // A width of 5000 becomes the bytes 0, 0, 19, 136.
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    return png + std::string(1000, '\0');
}

// Each test gets its own server and its own client. SetUp() registers the routes and starts the
// server; a test then hands a request to fetch(), or a path to get(), and the answer arrives while
// web.poll() is being pumped. The routes are shared by the tests, so changing one can alter the
// cases that ask for it.
class WebRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = loopback.server;
        s.Get("/text", [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); });
        s.Post("/echo", [](const httplib::Request& q, httplib::Response& r) {
            // The body is pasted in without quotes, so it must be JSON itself for the answer to be
            // JSON.
            r.set_content("{\"got\":" + q.body + ",\"type\":\"" + q.get_header_value("Content-Type") + "\"}", "application/json");
        });
        // Only the status is set, so a test that looks for the number in the error text relies on
        // the client putting it there.
        s.Get("/missing", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
        s.Get("/broken", [](const httplib::Request&, httplib::Response& r) { r.status = 500; });
        s.Get("/hang", [this](const httplib::Request&, httplib::Response& r) {
            // The hold has to outlast the 0.3 total timeout of the case that asks for this path;
            // otherwise "late" would arrive as a normal answer.
            loopback.holdFor(10);
            r.set_content("late", "text/plain");
        });
        s.Get("/endless", [this](const httplib::Request&, httplib::Response& r) {
            // Not a type the server compresses: its compressed chunks come slowly.
            r.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                const std::string block(64 * 1024, ' ');
                // True asks for another block and the end is never signalled, so the body grows
                // until the client hangs up and the write fails, or until the server is released.
                // Without the second condition the handler could keep running during shutdown.
                return !loopback.released() && sink.write(block.data(), block.size());
            });
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/hostname"); });
        s.Get(R"(/hop/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
            // Each hop redirects to the next lower number: /hop/3 goes through 2 and 1 to 0, which
            // is three redirects, while /hop/4 needs a fourth.
            const int left = std::stoi(q.matches[1]);
            if (left == 0) r.set_content("arrived", "text/plain");
            else r.set_redirect("/hop/" + std::to_string(left - 1));
        });
        s.Get("/picture.png", [](const httplib::Request&, httplib::Response& r) { r.set_content(pngOf(3, 2), "image/png"); });
        s.Get("/huge.png", [](const httplib::Request&, httplib::Response& r) { r.set_content(pngHeaderClaiming(5000, 16), "image/png"); });
        s.Get("/not-json", [](const httplib::Request&, httplib::Response& r) { r.set_content("{oops", "application/json"); });
        // Routes are registered first, so no request can meet a half-filled table.
        loopback.start();
    }

    WebResponse fetch(WebRequest request) {
        std::optional<WebResponse> answer;
        web.send(std::move(request), [&](const WebResponse& r) { answer = r; });
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. Without an answer the caller gets a default WebResponse.
        EXPECT_TRUE(pumpUntil([&] { web.poll(); }, [&] { return answer.has_value(); })) << "no answer in time";
        return answer.value_or(WebResponse{});
    }
    WebResponse get(const std::string& path, WebKind kind = WebKind::Text) {
        WebRequest request;
        request.url = loopback.url(path);
        request.kind = kind;
        request.connectTimeout = 1;
        request.totalTimeout = 0.3;
        return fetch(request);
    }

    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    LoopbackServer loopback;
    WebRequests web;
};

TEST_F(WebRequestsTest, AnAnswerComesFromALaterPollNeverFromTheCallItself) {
    bool answered = false;
    WebRequest request;
    request.url = loopback.url("/text");
    std::string body;
    web.send(request, [&](const WebResponse& r) {
        answered = true;
        body = r.body;
    });
    EXPECT_FALSE(answered);
    ASSERT_TRUE(pumpUntil([&] { web.poll(); }, [&] { return answered; }));
    EXPECT_EQ(body, "hello");
    EXPECT_EQ(web.inFlight(), 0u);
}

TEST_F(WebRequestsTest, ARefusedAddressIsAnsweredAtTheNextPollToo) {
    bool answered = false;
    WebResponse got;
    WebRequest request;
    request.url = "ftp://127.0.0.1/file";
    web.send(request, [&](const WebResponse& r) {
        answered = true;
        got = r;
    });
    EXPECT_FALSE(answered);
    // A single poll without pumping: the refusal must not depend on any network traffic.
    web.poll();
    ASSERT_TRUE(answered);
    EXPECT_EQ(got.error, WebError::Other);
    EXPECT_NE(got.errorText.find("bad address"), std::string::npos) << got.errorText;
}

TEST_F(WebRequestsTest, PostsJsonAndReadsTheJsonAnswer) {
    WebRequest request;
    request.method = WebMethod::Post;
    request.url = loopback.url("/echo");
    request.kind = WebKind::JsonDocument;
    request.body = R"({"a":1})";
    const WebResponse r = fetch(request);
    ASSERT_TRUE(r.ok()) << r.errorText;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, R"({"got":{"a":1},"type":"application/json"})");
    // The server sets the name as Content-Type, so this also checks that a lower-case lookup finds
    // it.
    EXPECT_EQ(r.header("content-type"), "application/json");
}

TEST_F(WebRequestsTest, FollowsUpToThreeRedirects) {
    const WebResponse r = get("/hop/3");
    ASSERT_TRUE(r.ok()) << r.errorText;
    EXPECT_EQ(r.body, "arrived");
}

TEST_F(WebRequestsTest, AFileAddressIsRead) {
    testkit::TempFolder folder;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the request reads it.
    std::ofstream(folder.path() / "doc.json") << R"({"k":"v"})";
    WebRequest request;
    request.url = "file://" + (folder.path() / "doc.json").string();
    request.kind = WebKind::JsonDocument;
    const WebResponse r = fetch(request);
    ASSERT_TRUE(r.ok()) << r.errorText;
    EXPECT_EQ(r.body, R"({"k":"v"})");
}

TEST_F(WebRequestsTest, FailuresAreToldApartAsTheNetworkOrTheServerVersusAnythingElse) {
    // Starting and stopping a second server yields an address that was really in use but no longer
    // has a listener.
    LoopbackServer closed;
    closed.start();
    const std::string refusedUrl = closed.url("/text");
    closed.server.stop();

    struct Case {
        const char* what;
        std::string url;
        WebKind kind;
        WebError error;
        // An empty string is found in any text, so it leaves the wording open. "imed out" and
        // "edirect" drop their first letter to match either capitalisation.
        const char* textHas;
        double totalTimeout = 2;
    };
    const Case cases[] = {
        {"not found", loopback.url("/missing"), WebKind::Text, WebError::Connection, "404"},
        {"a server error", loopback.url("/broken"), WebKind::Text, WebError::Connection, "500"},
        {"refused", refusedUrl, WebKind::Text, WebError::Connection, ""},
        {"a hanging server, cut by the timeout", loopback.url("/hang"), WebKind::Text, WebError::Connection, "imed out", 0.3},
        {"too many redirects", loopback.url("/hop/4"), WebKind::Text, WebError::Connection, "edirect"},
        {"a redirect to a file", loopback.url("/to-file"), WebKind::Text, WebError::Other, "file"},
        {"an endless body, cut by the cap", loopback.url("/endless"), WebKind::JsonDocument, WebError::Other, "too large"},
        {"not a picture", loopback.url("/text"), WebKind::PictureFile, WebError::Other, "not a picture"},
        {"a picture over the size", loopback.url("/huge.png"), WebKind::PictureFile, WebError::Other, "5000 x 16"},
        {"not JSON", loopback.url("/not-json"), WebKind::JsonDocument, WebError::Other, "not a JSON"},
        {"an unknown host", "http://nowhere.invalid/", WebKind::Text, WebError::Connection, ""},
    };
    // All cases go through the same client one after another, so a failure must also leave it
    // usable for the next request.
    for (const Case& c : cases) {
        WebRequest request;
        request.url = c.url;
        request.kind = c.kind;
        request.connectTimeout = 1;
        request.totalTimeout = c.totalTimeout;
        const WebResponse r = fetch(request);
        EXPECT_EQ(r.error, c.error) << c.what << ": " << r.errorText;
        EXPECT_FALSE(r.errorText.empty()) << c.what;
        EXPECT_NE(r.errorText.find(c.textHas), std::string::npos) << c.what << ": " << r.errorText;
        // Holds for failures too: a body cut off by the cap must not be handed over longer than
        // the cap of its kind.
        EXPECT_EQ(r.body.size() <= WebRequests::capOf(c.kind), true) << c.what;
    }
}

TEST_F(WebRequestsTest, APictureIsDecodedIntoRgbaPixels) {
    const WebResponse r = get("/picture.png", WebKind::PictureFile);
    ASSERT_TRUE(r.ok()) << r.errorText;
    ASSERT_TRUE(r.picture);
    EXPECT_EQ(r.picture->width, 3);
    EXPECT_EQ(r.picture->height, 2);
    // Fatal, because the check below reads bytes 20 to 23 of these 24.
    ASSERT_EQ(r.picture->rgba.size(), 3u * 2 * 4);
    // The pixel at x 2, y 1: rows from the top.
    const std::size_t at = (1 * 3 + 2) * 4;
    // Compared as ints so that a failure prints numbers instead of characters. Since x and y
    // differ here, swapped axes would show.
    EXPECT_EQ(std::vector<int>(r.picture->rgba.begin() + at, r.picture->rgba.begin() + at + 4), (std::vector<int>{2, 1, 7, 255}));
}

TEST_F(WebRequestsTest, ACancelledRequestIsNeverAnswered) {
    bool answered = false;
    WebRequest request;
    request.url = loopback.url("/text");
    const auto id = web.send(request, [&](const WebResponse&) { answered = true; });
    web.poll();
    web.cancel(id);
    // The condition is never true, so this polls for the whole 0.05 and gives a late answer the
    // chance to show up.
    pumpUntil([&] { web.poll(); }, [] { return false; }, 0.05);
    EXPECT_FALSE(answered);
    EXPECT_EQ(web.inFlight(), 0u);
}

// The proxy of the environment serves every host but the loopback ones:
// our server stands in as the proxy for a host that does not exist.
TEST_F(WebRequestsTest, LoopbackBypassesTheEnvironmentsProxyAndOtherHostsUseIt) {
    LoopbackServer proxy;
    int proxied = 0;
    // A plain HTTP request to a proxy carries the full address and not just the path, so the
    // pattern accepts anything.
    proxy.server.Get(".*", [&](const httplib::Request&, httplib::Response& r) {
        ++proxied;
        r.set_content("via the proxy", "text/plain");
    });
    proxy.start();
    ::setenv("http_proxy", proxy.url().c_str(), 1);
    const WebResponse direct = get("/text");
    WebRequest far;
    // Names under .invalid never resolve, so a successful answer can only have come through the
    // proxy.
    far.url = "http://far-away.invalid/page";
    const WebResponse viaProxy = fetch(far);
    ::unsetenv("http_proxy");
    // The checks wait until the variable is removed, as it belongs to the whole process and would
    // affect later tests.
    EXPECT_TRUE(direct.ok()) << direct.errorText;
    EXPECT_EQ(direct.body, "hello");
    EXPECT_TRUE(viaProxy.ok()) << viaProxy.errorText;
    EXPECT_EQ(viaProxy.body, "via the proxy");
    // Exactly one: the far request was counted and the loopback one was not.
    EXPECT_EQ(proxied, 1);
}

}  // namespace
}  // namespace busrun
