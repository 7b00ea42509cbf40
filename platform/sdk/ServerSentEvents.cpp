/*
 * Turns stream bytes into events. feed collects bytes in partial_ and passes each finished line to
 * line, which fills the type and data and emits on an empty line. All of this state outlives a
 * call, so restart must come before the bytes of a new connection.
 */
#include "platform/sdk/ServerSentEvents.h"

#include <charconv>

namespace busrun {

bool ServerSentEvents::feed(const std::string& bytes, const std::function<void(const ServerSentEvent&)>& emit) {
    for (char c : bytes) {
        // The CR already ended the line. Its LF may arrive in the next chunk, and taken as an
        // empty line it would end the event early.
        if (afterCarriageReturn_) {
            afterCarriageReturn_ = false;
            if (c == '\n') continue;  // the LF of a CR LF
        }
        if (c == '\r' || c == '\n') {
            afterCarriageReturn_ = c == '\r';
            line(partial_, emit);
            partial_.clear();
            continue;
        }
        if (partial_.size() >= kMaxLine) return false;
        partial_ += c;
    }
    return true;
}

void ServerSentEvents::restart() {
    partial_.clear();
    afterCarriageReturn_ = false;
    type_.clear();
    data_.clear();
    hasData_ = false;
}

void ServerSentEvents::line(const std::string& text, const std::function<void(const ServerSentEvent&)>& emit) {
    if (text.empty()) {
        // Without a data line nothing is emitted, but the type is still dropped.
        if (hasData_) {
            ServerSentEvent event;
            if (!type_.empty()) event.type = type_;
            event.data = data_;
            event.id = lastId_;
            emit(event);
        }
        type_.clear();
        data_.clear();
        hasData_ = false;
        return;
    }
    if (text[0] == ':') return;
    const auto colon = text.find(':');
    const std::string field = text.substr(0, colon);
    std::string value = colon == std::string::npos ? "" : text.substr(colon + 1);
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    if (field == "data") {
        // Tests the flag, not the text, so an empty first data line still counts: "data:" then
        // "data:x" gives LF and x.
        if (hasData_) data_ += '\n';
        data_ += value;
        hasData_ = true;
    } else if (field == "event") {
        type_ = value;
    } else if (field == "id") {
        if (value.find('\0') == std::string::npos) lastId_ = value;
    } else if (field == "retry") {
        long ms = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), ms);
        if (ec == std::errc() && p == value.data() + value.size() && !value.empty()) retry_ = ms;
    }
}

}  // namespace busrun
