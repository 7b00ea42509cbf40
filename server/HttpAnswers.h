#pragma once
// The small pieces every call of the server shares: JSON answers and
// errors, the body read as a JSON object, and who a device is.

#include <optional>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace busrun::liveops::http {

void answer(httplib::Response& response, const nlohmann::json& body, int status = 200);
void refuse(httplib::Response& response, int status, const std::string& why, const std::string& field = {});
// The body as a JSON object, or none (and the answer already a 400, or a
// 413 when it is longer than cap).
std::optional<nlohmann::json> objectBody(const httplib::Request& request, httplib::Response& response, std::size_t cap);
// The member's text; empty when it is missing or not text.
std::string textMember(const nlohmann::json& object, const char* name);
// The caller's address; behind a reverse proxy on this machine, the
// address the proxy put last into X-Forwarded-For.
std::string deviceOf(const httplib::Request& request);
// The token of an "Authorization: Bearer TOKEN" header, or empty.
std::string bearerToken(const httplib::Request& request);

}  // namespace busrun::liveops::http
