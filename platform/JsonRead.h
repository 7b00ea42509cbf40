#pragma once
// The one way the game reads JSON text it did not write itself: content
// files, settings files, command-line values and script values. A document
// nested deeper than kJsonMaxDepth or larger than kJsonMaxBytes is refused
// before any of it is built, and every failure of the JSON library comes
// back as a message that names the source and the place ("line 3, column 7
// (byte 41)"), never as an exception.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace busrun {

// No document of the game comes near either limit.
inline constexpr std::size_t kJsonMaxDepth = 64;
inline constexpr std::size_t kJsonMaxBytes = 8u << 20;

struct JsonLimits {
    std::size_t maxDepth = kJsonMaxDepth;
    std::size_t maxBytes = kJsonMaxBytes;
};

// Why a text was refused. `syntax` is true when the text is simply not JSON
// (a caller that also takes plain text may take it as such); false when it
// is too deep, too large or holds a number no double can carry.
struct JsonReadFailure {
    std::string message;  // "SOURCE: ..., at line L, column C (byte B)"
    bool syntax = false;
};

// The document, or nullopt with the failure filled in. `source` names the
// text in messages: a file path, "--ads", "a script line".
std::optional<nlohmann::json> readJson(std::string_view text, const std::string& source, JsonReadFailure& failure,
                                       const JsonLimits& limits = {});

// Reads a whole file (no more than the size limit) and parses it; the
// source in messages is the file's path.
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, JsonReadFailure& failure,
                                           const JsonLimits& limits = {});

// The same, throwing JsonReadError with the failure's message.
struct JsonReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
nlohmann::json readJsonOrThrow(std::string_view text, const std::string& source, const JsonLimits& limits = {});

}  // namespace busrun
