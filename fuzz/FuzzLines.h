#pragma once
// Inputs that carry a short name before the document a target reads: the
// text up to the first line end is the name, the rest the document.

#include <string>
#include <utility>

namespace busrun::fuzz {

inline std::pair<std::string, std::string> nameAndDocument(const std::string& input) {
    const auto end = input.find('\n');
    if (end == std::string::npos) return {std::string{}, input};
    return {input.substr(0, end), input.substr(end + 1)};
}

}  // namespace busrun::fuzz
