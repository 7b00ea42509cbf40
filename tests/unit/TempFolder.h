/*
 * Creates a uniquely named directory under gtest's temp directory and ties its lifetime to a
 * scope.
 */
#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace busrun::testkit {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "busrun") {
        std::string pattern = ::testing::TempDir() + prefix + "-XXXXXX";
        // mkdtemp overwrites the X's in pattern in place, so path_ is taken from it afterwards.
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
    }
    ~TempFolder() {
        // Passing an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace busrun::testkit
