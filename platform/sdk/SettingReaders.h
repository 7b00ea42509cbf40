#pragma once
// Reading the values of the ad networks' settings: each reader writes its
// value only when it is acceptable and returns an error text otherwise.

#include <cmath>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace busrun::sdk {

// A rejected value as a message shows it: at most kShownBytes of it, and
// every byte that is not plain printable ASCII as \xNN, so a message never
// fails on (or passes on) text that is not valid UTF-8.
inline constexpr std::size_t kShownBytes = 200;
inline std::string printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < kShownBytes; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 0xF];
        }
    }
    if (text.size() > kShownBytes) shown += "...";
    return shown;
}

inline std::string rejected(const nlohmann::json& value, std::string_view expected) {
    const std::string shown = value.is_string()
                                  ? "\"" + printable(value.get_ref<const std::string&>()) + "\""
                                  : printable(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return "expected " + std::string(expected) + ", got " + shown;
}

inline std::string readFraction(const nlohmann::json& value, double& out) {
    if (!value.is_number() || !(value.get<double>() >= 0.0 && value.get<double>() <= 1.0))
        return rejected(value, "a number from 0 to 1");
    out = value.get<double>();
    return {};
}

inline std::string readSeconds(const nlohmann::json& value, double& out) {
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0)
        return rejected(value, "a number of seconds, 0 or more");
    out = value.get<double>();
    return {};
}

inline std::string readFlag(const nlohmann::json& value, bool& out) {
    if (!value.is_boolean()) return rejected(value, "true or false");
    out = value.get<bool>();
    return {};
}

}  // namespace busrun::sdk
