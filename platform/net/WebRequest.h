#pragma once
// One web request and its answer. What a request may fetch is bounded by its
// kind: a document is held in memory whole, so each kind has a size cap that
// is checked while the body arrives.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/Picture.h"

namespace busrun {

enum class WebKind {
    Text,          // any text, up to kTextCap
    JsonDocument,  // a JSON document, up to kJsonCap (the body is handed over as text)
    PictureFile,   // a PNG or JPEG picture, up to kPictureCap bytes and kPictureMaxSide pixels a side
    EventStream,   // an endless answer handed over in chunks as it arrives
};

enum class WebMethod { Get, Post };

struct WebRequest {
    WebMethod method = WebMethod::Get;
    std::string url;
    WebKind kind = WebKind::Text;
    std::string body;                  // POST only
    std::string contentType;           // of the body; "application/json" for a JSON kind
    std::vector<std::string> headers;  // "Name: value"
    // Seconds; a stream has no total timeout (it lasts as long as the server
    // keeps it open) but is cut when nothing arrives for its idle timeout.
    double connectTimeout = 10;
    double totalTimeout = 30;
    double streamIdleTimeout = 60;
};

// How a request failed, the way the game reports it: the network or the
// server said no (refused, unknown host, TLS, timeout, an HTTP error status),
// or anything else went wrong (a bad address, too large, not a picture).
enum class WebError { None, Connection, Other };

struct WebResponse {
    WebError error = WebError::None;
    std::string errorText;  // empty on success
    long status = 0;        // the HTTP status; 0 for file:// and for failures before one came
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;       // Text and Json kinds
    std::shared_ptr<const Picture> picture;  // Picture kind, on success

    bool ok() const { return error == WebError::None; }
    // The value of a header, empty when it did not come.
    std::string header(const std::string& lowerCaseName) const {
        auto it = headers.find(lowerCaseName);
        return it == headers.end() ? std::string{} : it->second;
    }
};

}  // namespace busrun
