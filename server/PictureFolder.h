#pragma once
// The pictures the server serves: PNG and JPEG files in one folder, named
// plainly (no folders, no leading dot), written whole or not at all.

#include <filesystem>
#include <string>
#include <vector>

namespace busrun::liveops {

class PictureFolder {
public:
    static constexpr std::size_t kMaxName = 100;

    explicit PictureFolder(std::filesystem::path folder);

    static bool isName(const std::string& name);
    // The picture's kind by its first bytes: "image/png", "image/jpeg", or empty.
    static std::string kindOf(const std::string& bytes);
    // The kind a name promises by its ending.
    static std::string kindOfName(const std::string& name);

    bool has(const std::string& name) const;
    std::vector<std::string> names() const;
    // Empty on success; otherwise why not.
    std::string store(const std::string& name, const std::string& bytes) const;
    std::filesystem::path pathOf(const std::string& name) const { return folder_ / name; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace busrun::liveops
