#pragma once
// Text as it goes into an address: %-escaped, and local files as file://
// addresses that any path (spaces, per cent signs, letters beyond ASCII)
// survives.

#include <filesystem>
#include <string>
#include <string_view>

namespace busrun {

// Every byte but letters, digits, "-_.~" and those in alsoKept as %XX.
std::string percentEncoded(std::string_view text, std::string_view alsoKept = {});

// "file://" and the file's absolute path, %-escaped but for its slashes.
std::string fileAddress(const std::filesystem::path& file);

}  // namespace busrun
