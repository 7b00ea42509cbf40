#pragma once
// A decoded picture: 8-bit RGBA pixels, rows from the top. The screen model
// holds it; the window uploads the pixels into a texture of its own the first
// time it draws the picture.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace busrun {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

// The size of a PNG or JPEG picture from the first bytes of its file, when
// they already tell it.
struct PictureSize {
    int width = 0;
    int height = 0;
};
bool pictureSize(const std::string& bytes, PictureSize& size);

// The picture of a PNG or JPEG file held in memory; nullptr with a reason in
// error for anything else.
std::shared_ptr<const Picture> decodePicture(const std::string& bytes, std::string& error);

}  // namespace busrun
