/*
 * Runs web and file fetches on one curl multi handle, moved on by calls to poll(). send() either
 * registers a Transfer with that handle or puts an already failed one in refused_. While curl
 * works, two static callbacks fill the Transfer; poll() then hands out stream bytes, finishes what
 * has ended, answers the refused and last of all erases the dead. The caller's callbacks may
 * themselves call send() or cancel(), so a Transfer is only marked dead at that point and keeps
 * its memory until the poll's final step.
 */
#include "platform/net/WebRequests.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

namespace busrun {
namespace {

constexpr const char* kFetchedSchemes = "http,https,file";
constexpr const char* kRedirectSchemes = "http,https";
constexpr const char* kLoopbackHosts = "localhost,127.0.0.1,::1";
constexpr const char* kUserAgent = "busrun";
// A picture's first bytes tell its size; past this much they never will.
constexpr std::size_t kPictureHeaderWindow = 64 * 1024;

// The floor keeps the result at 1 or more, because curl does not take a timeout of 0 as an
// immediate one: 0 or -5 seconds gives 1, and 2.5 gives 2500.
long milliseconds(double seconds) { return static_cast<long>(std::max(seconds, 0.001) * 1000); }

std::string lowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // A blank string has no last character to measure to. Otherwise "  a b\r\n" has its first at 2
    // and its last at 4, which gives a length of 3.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool fetchedScheme(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos) return false;
    const std::string scheme = lowerCase(url.substr(0, colon));
    return scheme == "http" || scheme == "https" || scheme == "file";
}

// Loopback hosts, and whatever the environment already keeps off the proxy.
std::string noProxyList() {
    // Setting curl's no-proxy option replaces what it would read from the environment, so the two
    // are joined here. The first variable that is not empty wins: with no_proxy set to ".lan" the
    // list ends in "::1,.lan".
    std::string list = kLoopbackHosts;
    for (const char* name : {"no_proxy", "NO_PROXY"})
        if (const char* value = std::getenv(name); value && *value) return list + "," + value;
    return list;
}

// Failures of the address or of what came, rather than of the network or
// the server.
bool otherFailure(CURLcode code) {
    switch (code) {
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_OUT_OF_MEMORY:
        case CURLE_BAD_CONTENT_ENCODING:
            return true;
        // Includes the write error curl gives when onBody() aborts, but finish() looks at cutOff
        // before it asks here.
        default:
            return false;
    }
}

void initialiseCurlOnce() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

}  // namespace

// One request from send() to its answer. Curl holds raw pointers to this object and to its error
// buffer, so it must not change its address: the lists own it through unique_ptr and move only the
// pointer.
struct WebRequests::Transfer {
    RequestId id = 0;
    WebRequest request;
    Done done;
    Chunk chunk;
    // Null for a refused request and after release().
    CURL* easy = nullptr;
    // Curl does not copy this list, so it has to outlive the easy handle's use of it.
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    WebResponse response;
    std::string statusLine;
    std::string pendingChunk;
    // Why the body was cut off while it arrived.
    std::string cutOff;
    bool pictureSizeKnown = false;
    bool dead = false;  // answered or cancelled: nothing more is called

    ~Transfer() { release(); }
    // Callers take the easy handle out of the multi handle first. Clearing both pointers makes a
    // second call harmless, as when the destructor follows finish().
    void release() {
        if (easy) curl_easy_cleanup(easy);
        easy = nullptr;
        if (headerList) curl_slist_free_all(headerList);
        headerList = nullptr;
    }

    std::string& buffer() { return request.kind == WebKind::EventStream ? pendingChunk : response.body; }

    // Any return value other than the number of bytes given makes curl end the transfer with an
    // error; cutOff keeps the real reason for finish().
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto& t = *static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        const std::size_t cap = capOf(t.request.kind);
        std::string& into = t.buffer();
        // Tested before appending, so the buffer never exceeds the cap. An answer of exactly the
        // cap still passes. For a stream the count starts again whenever deliverChunks() empties
        // the buffer.
        if (into.size() + bytes > cap) {
            t.cutOff = "too large: the answer is over " + std::to_string(cap) + " bytes";
            return 0;  // aborts the transfer
        }
        into.append(data, bytes);
        // Tried again with each piece until the size can be read or the window is passed. A
        // picture 5000 wide is stopped here, before the rest of it arrives; finish() checks again
        // for one whose size was not found in time.
        if (t.request.kind == WebKind::PictureFile && !t.pictureSizeKnown && into.size() <= kPictureHeaderWindow) {
            PictureSize s;
            if (pictureSize(into, s)) {
                t.pictureSizeKnown = true;
                if (s.width > kPictureMaxSide || s.height > kPictureMaxSide) {
                    t.cutOff = "too large: the picture is " + std::to_string(s.width) + " x " + std::to_string(s.height) +
                               " pixels, over " + std::to_string(kPictureMaxSide) + " a side";
                    return 0;
                }
            }
        }
        return bytes;
    }

    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto& t = *static_cast<Transfer*>(user);
        // Curl's header data has no terminating zero, so the length must be given.
        const std::string line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new answer (after a redirect): only the last one counts.
            t.statusLine = trimmed(line);
            t.response.headers.clear();
            return line.size();
        }
        // Splits at the first colon only: "X-Time: 10:20" is stored as "x-time" with the value
        // "10:20". A repeated name keeps its last value, and the blank line that ends the headers
        // is skipped.
        if (const auto colon = line.find(':'); colon != std::string::npos)
            t.response.headers[lowerCase(trimmed(line.substr(0, colon)))] = trimmed(line.substr(colon + 1));
        return line.size();
    }
};

std::size_t WebRequests::capOf(WebKind kind) {
    switch (kind) {
        case WebKind::JsonDocument: return kJsonCap;
        case WebKind::PictureFile: return kPictureCap;
        case WebKind::EventStream: return kStreamBufferCap;
        case WebKind::Text: break;
    }
    return kTextCap;
}

WebRequests::WebRequests() {
    initialiseCurlOnce();
    multi_ = curl_multi_init();
}

WebRequests::~WebRequests() {
    // Easy handles must leave the multi handle before they are cleaned up, and the multi handle
    // goes last. Requests still open are dropped without their done being called.
    for (auto& t : transfers_)
        if (t->easy) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    transfers_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

WebRequests::RequestId WebRequests::send(WebRequest request, Done done, Chunk chunk) {
    auto t = std::make_unique<Transfer>();
    // Counted up before use, so the first id is 1 and 0 is never handed out by the first requests.
    t->id = ++lastId_;
    t->done = std::move(done);
    t->chunk = std::move(chunk);
    t->request = std::move(request);
    const RequestId id = t->id;
    if (!fetchedScheme(t->request.url)) {
        t->response.error = WebError::Other;
        t->response.errorText = "bad address: only http, https and file addresses are fetched (" + t->request.url + ")";
        // Has no easy handle and its error is already filled in; poll() only has to call done.
        refused_.push_back(std::move(t));
        return id;
    }

    // Read once, at the first request that passes the scheme check; later changes to the
    // environment have no effect.
    static const std::string noProxy = noProxyList();
    const WebRequest& r = t->request;
    CURL* easy = curl_easy_init();
    t->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kFetchedSchemes);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kRedirectSchemes);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(r.connectTimeout));
    if (r.kind == WebKind::EventStream) {
        // Cut a stream that has gone quiet: at least a byte a second over the idle time.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // This option counts whole seconds: 15.9 gives 15, and 0.4 would give 0, which turns the
        // check off, hence the minimum of 1. A stream gets no total timeout, as it may rightly
        // stay open for long.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, milliseconds(r.streamIdleTimeout) / 1000));
    } else {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds(r.totalTimeout));
    }
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
    // Lets poll() get from a finished easy handle back to its Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    if (r.method == WebMethod::Post) {
        // The size must be set before the body: curl copies that many bytes, where without it the
        // copy would stop at the first zero byte.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
    }
    std::string contentType = r.contentType;
    if (contentType.empty() && r.method == WebMethod::Post && r.kind == WebKind::JsonDocument) contentType = "application/json";
    if (!contentType.empty()) t->headerList = curl_slist_append(t->headerList, ("Content-Type: " + contentType).c_str());
    for (const std::string& h : r.headers) t->headerList = curl_slist_append(t->headerList, h.c_str());
    if (t->headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headerList);

    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    transfers_.push_back(std::move(t));
    return id;
}

// May return a transfer that is already dead but not yet erased, so callers test for that as well
// as for end().
std::vector<std::unique_ptr<WebRequests::Transfer>>::iterator WebRequests::findTransfer(RequestId id) {
    return std::find_if(transfers_.begin(), transfers_.end(), [id](const auto& t) { return t->id == id; });
}

void WebRequests::cancel(RequestId id) {
    // Both lists are searched, because a callback may cancel a refused request while poll() is
    // working through refusedDue_.
    for (auto* list : {&refused_, &refusedDue_})
        for (auto& t : *list)
            if (t->id == id) t->dead = true;
    auto it = findTransfer(id);
    // An unknown id, an answered request or a second cancel does nothing.
    if (it == transfers_.end() || (*it)->dead) return;
    Transfer& t = **it;
    t.dead = true;
    if (t.easy) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    // The transfer itself goes after the poll: its callbacks may be running.
    t.release();
}

void WebRequests::poll() {
    // Taken first: those refused during this poll's callbacks wait for the next.
    refusedDue_ = std::move(refused_);
    refused_.clear();

    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    // Results are copied out before any callback runs, since a callback may cancel a transfer and
    // curl's messages do not outlive the removal of their handle. The Transfer pointers stay valid
    // until the erase at the end.
    std::vector<std::pair<Transfer*, CURLcode>> ended;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        char* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        ended.emplace_back(reinterpret_cast<Transfer*>(owner), message->data.result);
    }
    // Comes before finish(), so that a stream's last bytes reach chunk ahead of its done.
    deliverChunks();
    for (auto& [transfer, result] : ended)
        if (!transfer->dead) finish(*transfer, result);
    for (auto& t : refusedDue_) {
        if (t->dead) continue;
        t->dead = true;
        Done done = std::move(t->done);
        if (done) done(t->response);
    }
    refusedDue_.clear();
    std::erase_if(transfers_, [](const auto& t) { return t->dead; });
}

void WebRequests::deliverChunks() {
    // Ids rather than iterators: a callback that calls send() can make transfers_ reallocate, so
    // each one is looked up again.
    std::vector<RequestId> streaming;
    for (const auto& t : transfers_)
        if (!t->dead && !t->pendingChunk.empty()) streaming.push_back(t->id);
    for (RequestId id : streaming) {
        auto it = findTransfer(id);
        if (it == transfers_.end() || (*it)->dead) continue;
        std::string bytes = std::move((*it)->pendingChunk);
        (*it)->pendingChunk.clear();
        // The callback may send or cancel requests: it runs on a copy.
        Chunk chunk = (*it)->chunk;
        if (chunk) chunk(bytes);
    }
}

// The first matching cause wins: our own cut-off, then curl's failure, then the HTTP status, and
// only then the content. A picture or JSON body is therefore examined only after a successful
// transfer.
void WebRequests::finish(Transfer& t, int curlResult) {
    const auto code = static_cast<CURLcode>(curlResult);
    WebResponse& r = t.response;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    if (!t.cutOff.empty()) {
        r.error = WebError::Other;
        r.errorText = t.cutOff;
    } else if (code != CURLE_OK) {
        r.error = otherFailure(code) ? WebError::Other : WebError::Connection;
        r.errorText = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
    } else if (r.status >= 400) {
        r.error = WebError::Connection;
        r.errorText = t.statusLine.empty() ? "HTTP " + std::to_string(r.status) : t.statusLine;
    } else if (t.request.kind == WebKind::PictureFile) {
        PictureSize size;
        if (pictureSize(r.body, size) && (size.width > kPictureMaxSide || size.height > kPictureMaxSide)) {
            r.error = WebError::Other;
            r.errorText = "too large: the picture is over " + std::to_string(kPictureMaxSide) + " pixels a side";
        } else {
            r.picture = decodePicture(r.body, r.errorText);
            if (!r.picture) r.error = WebError::Other;
        }
        // Once decoding has been tried, the encoded bytes are not handed on.
        r.body.clear();
    } else if (t.request.kind == WebKind::JsonDocument && !nlohmann::json::accept(r.body)) {
        r.error = WebError::Other;
        r.errorText = "not a JSON document";
    }
    // Marked dead before done runs, so a callback that cancels its own request returns early. The
    // response stays readable throughout, as the Transfer is erased only at the end of poll().
    t.dead = true;
    t.release();
    Done done = std::move(t.done);
    if (done) done(r);
}

}  // namespace busrun
