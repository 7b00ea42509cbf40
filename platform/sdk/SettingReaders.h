#pragma once
// Reading the values of the ad networks' settings: each reader writes its
// value only when it is acceptable and returns an error text otherwise.

#include <cmath>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace busrun::sdk {

inline std::string rejected(const nlohmann::json& value, std::string_view expected) {
    return "expected " + std::string(expected) + ", got " + value.dump();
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
