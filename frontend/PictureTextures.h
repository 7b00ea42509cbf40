#pragma once
// The window's textures of the pictures the screen model holds (downloaded
// pictures in Image::picture): each uploaded the first time it is drawn and
// deleted once the picture is gone. Needs the window's GL context.

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace busrun {

struct Picture;

class PictureTextures {
public:
    PictureTextures() = default;
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;
    // The textures go with the GL context, which may already be gone.
    ~PictureTextures() = default;

    // The GL texture of the picture, uploaded on first use; 0 for an empty picture.
    unsigned textureOf(const std::shared_ptr<const Picture>& picture);
    // Deletes the textures of pictures nobody holds any more.
    void sweep();

private:
    struct Entry {
        std::weak_ptr<const Picture> picture;
        unsigned texture = 0;
    };
    std::unordered_map<const Picture*, Entry> textures_;
};

}  // namespace busrun
