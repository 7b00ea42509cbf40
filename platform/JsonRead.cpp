#include "platform/JsonRead.h"

#include <fstream>
#include <new>
#include <vector>

#include "platform/sdk/SettingReaders.h"

namespace busrun {
namespace {

using nlohmann::json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<json>;

// "line L, column C (byte B)" of a byte offset into the text, both counted from 1.
std::string place(std::string_view text, std::size_t offset) {
    std::size_t line = 1, lineStart = 0;
    const std::size_t end = std::min(offset, text.size());
    for (std::size_t i = 0; i < end; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1) + " (byte " +
           std::to_string(offset) + ")";
}

// The offset of the first bracket that opens a level deeper than maxDepth,
// or npos. Strings are skipped as the JSON lexer reads them, so up to the
// first error the count is the parser's own; nothing is built and nothing
// recurses, whatever the depth.
std::size_t tooDeepAt(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

// The library's message without its own prefixes ("[json.exception...] ",
// "parse error at line 1, column 2: "), shown printable.
std::string reason(const std::exception& e) {
    std::string_view what = e.what();
    if (what.starts_with("[json.exception.")) {
        if (const auto close = what.find("] "); close != std::string_view::npos) what.remove_prefix(close + 2);
    }
    if (what.starts_with("parse error")) {
        if (const auto colon = what.find(": "); colon != std::string_view::npos) what.remove_prefix(colon + 2);
    }
    return sdk::printable(what);
}

// Builds the document as the library does and keeps the place and kind of
// the first failure instead of throwing it.
class CheckedBuilder {
public:
    explicit CheckedBuilder(json& root) : dom_(root, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return dom_.start_object(n); }
    bool key(json::string_t& v) { return dom_.key(v); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        position_ = position;
        // Only the lexer's and parser's own errors say "not JSON"; a number
        // out of range (1e400) is JSON that the game cannot carry.
        syntax_ = e.id >= 100 && e.id < 200;
        reason_ = reason(e);
        return false;
    }

    std::size_t position() const { return position_; }
    bool syntax() const { return syntax_; }
    const std::string& why() const { return reason_; }

private:
    DomBuilder dom_;
    std::size_t position_ = 0;
    bool syntax_ = false;
    std::string reason_;
};

std::optional<json> refuse(JsonReadFailure& failure, const std::string& source, std::string message, bool syntax) {
    failure.message = source + ": " + message;
    failure.syntax = syntax;
    return std::nullopt;
}

}  // namespace

std::optional<json> readJson(std::string_view text, const std::string& source, JsonReadFailure& failure,
                             const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        return refuse(failure, source,
                      "is " + std::to_string(text.size()) + " bytes, more than the " + std::to_string(limits.maxBytes) +
                          " a JSON document may have",
                      false);
    if (const std::size_t at = tooDeepAt(text, limits.maxDepth); at != std::string_view::npos)
        return refuse(failure, source,
                      "nested deeper than " + std::to_string(limits.maxDepth) + " levels at " + place(text, at), false);
    try {
        json document;
        CheckedBuilder builder(document);
        if (json::sax_parse(text, &builder)) return document;
        return refuse(failure, source, "not valid JSON at " + place(text, builder.position()) + ": " + builder.why(),
                      builder.syntax());
    } catch (const std::bad_alloc&) {
        return refuse(failure, source, "too large to read into memory", false);
    } catch (const std::exception& e) {
        return refuse(failure, source, "not readable as JSON: " + reason(e), false);
    }
}

std::optional<json> readJsonFile(const std::filesystem::path& file, JsonReadFailure& failure, const JsonLimits& limits) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return refuse(failure, file.string(), "cannot be opened", false);
    std::string text;
    std::vector<char> chunk(64 * 1024);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > limits.maxBytes)
            return refuse(failure, file.string(),
                          "is more than the " + std::to_string(limits.maxBytes) + " bytes a JSON document may have",
                          false);
    }
    if (in.bad()) return refuse(failure, file.string(), "cannot be read", false);
    return readJson(text, file.string(), failure, limits);
}

json readJsonOrThrow(std::string_view text, const std::string& source, const JsonLimits& limits) {
    JsonReadFailure failure;
    if (auto document = readJson(text, source, failure, limits)) return std::move(*document);
    throw JsonReadError(failure.message);
}

}  // namespace busrun
