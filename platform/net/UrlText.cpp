/*
 * Escapes text byte by byte for use in addresses, and builds file addresses on top of that.
 */
#include "platform/net/UrlText.h"

#include <cctype>
#include <cstdio>

namespace busrun {

std::string percentEncoded(std::string_view text, std::string_view alsoKept) {
    std::string out;
    // Unsigned, because isalnum is undefined for negative values other than EOF, and so bytes
    // above 127 print as two digits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || alsoKept.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            // Holds the per cent sign, two digits and the terminator: a space becomes %20.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string fileAddress(const std::filesystem::path& file) {
    return "file://" + percentEncoded(std::filesystem::absolute(file).generic_string(), "/");
}

}  // namespace busrun
