#pragma once
// What the fuzz targets share: the input as text, a scratch folder that
// lives as long as the process, and a copy of the game's content in it
// whose files a target may overwrite.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "scenes/Assets.h"

namespace busrun::fuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A fresh folder under the system's temporary folder, removed at exit.
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "busrun-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratch(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// The content copied once into the scratch folder and made the game's.
inline void useContentCopy() {
    static const bool copied = [] {
        const auto copy = scratch() / "assets";
        std::filesystem::copy(BUSRUN_ASSET_DIR, copy, std::filesystem::copy_options::recursive);
        assets::setFolder(copy);
        return true;
    }();
    (void)copied;
}

// Writes the input over one file of the content copy.
inline void overwriteContent(const std::string& relativePath, std::string_view bytes) {
    useContentCopy();
    std::ofstream(scratch() / "assets" / relativePath, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace busrun::fuzz
