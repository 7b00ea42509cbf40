/*
 * Turns requests into checked input and results into JSON responses. Errors go through refuse(),
 * which shapes them as an object and hands them to answer(), so both share one encoding. The
 * readers of members, tokens and addresses report absence as empty text or a fallback, not as an
 * error.
 */
#include "server/HttpAnswers.h"

namespace busrun::liveops::http {
namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool isLoopback(const std::string& address) { return address == "127.0.0.1" || address == "::1" || address == "::ffff:127.0.0.1"; }

}  // namespace

void answer(httplib::Response& response, const nlohmann::json& body, int status) {
    response.status = status;
    // The replace handler swaps invalid UTF-8 for the replacement character; the default handler
    // would throw on such text.
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

void refuse(httplib::Response& response, int status, const std::string& why, const std::string& field) {
    nlohmann::json body = {{"error", why}};
    if (!field.empty()) body["field"] = field;
    answer(response, body, status);
}

std::optional<nlohmann::json> objectBody(const httplib::Request& request, httplib::Response& response, std::size_t cap) {
    if (request.body.size() > cap) {
        refuse(response, 413, "the body is over " + std::to_string(cap / 1024) + " KB");
        return std::nullopt;
    }
    // With exceptions off, broken JSON comes back as a discarded value, which the next check
    // catches together with arrays and bare scalars.
    nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        refuse(response, 400, "the body is not a JSON object");
        return std::nullopt;
    }
    return body;
}

std::string textMember(const nlohmann::json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string deviceOf(const httplib::Request& request) {
    // The header counts only when the connection comes from this machine, since a remote caller
    // could write anything into it. From "a, b" the part after the last comma is taken and
    // trimmed, giving "b".
    if (isLoopback(request.remote_addr) && request.has_header("X-Forwarded-For")) {
        const std::string chain = request.get_header_value("X-Forwarded-For");
        const auto comma = chain.rfind(',');
        const std::string last = trimmed(comma == std::string::npos ? chain : chain.substr(comma + 1));
        if (!last.empty()) return last;
    }
    return request.remote_addr;
}

std::string bearerToken(const httplib::Request& request) {
    static const std::string kScheme = "Bearer ";
    const std::string header = request.get_header_value("Authorization");
    // The scheme is matched with exact case, and a header of just the 7 scheme characters holds no
    // token.
    if (header.size() <= kScheme.size() || header.compare(0, kScheme.size(), kScheme) != 0) return {};
    return trimmed(header.substr(kScheme.size()));
}

}  // namespace busrun::liveops::http
