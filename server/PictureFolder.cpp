/*
 * Takes pictures into one folder and lists them again. store lets nothing near the disk until the
 * name passes isName and the bytes show the same kind as the name's ending; it then writes a
 * hidden partial file and renames it into place. has and names apply isName too and ask the disk
 * at each call, as nothing is cached.
 */
#include "server/PictureFolder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace busrun::liveops {
namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

PictureFolder::PictureFolder(std::filesystem::path folder) : folder_(std::move(folder)) { std::filesystem::create_directories(folder_); }

bool PictureFolder::isName(const std::string& name) {
    // The leading-dot rule refuses "." and ".." and also the ".part" files store writes first.
    if (name.empty() || name.size() > kMaxName || name.front() == '.') return false;
    // No slash gets through, so folder_ / name stays directly inside the folder. The lambda takes
    // unsigned char because isalnum is undefined for negative values.
    if (!std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; }))
        return false;
    return !kindOfName(name).empty();
}

std::string PictureFolder::kindOf(const std::string& bytes) {
    static const std::string kPng = "\x89PNG\r\n\x1a\n";
    static const std::string kJpeg = "\xff\xd8\xff";
    // rfind from position 0 can match only at the start, so this is a prefix test; bytes shorter
    // than the signature do not match.
    if (bytes.rfind(kPng, 0) == 0) return "image/png";
    if (bytes.rfind(kJpeg, 0) == 0) return "image/jpeg";
    return {};
}

std::string PictureFolder::kindOfName(const std::string& name) {
    const std::string l = lower(name);
    if (endsWith(l, ".png")) return "image/png";
    if (endsWith(l, ".jpg") || endsWith(l, ".jpeg")) return "image/jpeg";
    return {};
}

bool PictureFolder::has(const std::string& name) const {
    std::error_code ec;
    return isName(name) && std::filesystem::is_regular_file(folder_ / name, ec);
}

std::vector<std::string> PictureFolder::names() const {
    std::vector<std::string> found;
    std::error_code ec;
    // A folder that cannot be opened sets ec and gives no entries, so the list is empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && isName(name)) found.push_back(name);
    }
    // A directory is read in no set order; sorting keeps the list the same from call to call.
    std::sort(found.begin(), found.end());
    return found;
}

std::string PictureFolder::store(const std::string& name, const std::string& bytes) const {
    if (!isName(name)) return "a picture's name is letters, digits, '_', '-' and '.', ending in .png, .jpg or .jpeg";
    const std::string kind = kindOf(bytes);
    if (kind.empty()) return "the picture is neither a PNG nor a JPEG";
    if (kind != kindOfName(name)) return "the picture is a " + kind + " but its name says " + kindOfName(name);
    // "bus.png" is written as ".bus.png.part" in the same folder, so the rename stays within one
    // directory.
    const auto partial = folder_ / ("." + name + ".part");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed open also ends here, as the stream is already bad. Flushing now brings out a
        // full disk before the old picture is replaced.
        if (!out.flush()) return "the picture cannot be written";
    }
    std::error_code ec;
    std::filesystem::rename(partial, folder_ / name, ec);
    if (ec) return "the picture cannot be written: " + ec.message();
    return {};
}

}  // namespace busrun::liveops
