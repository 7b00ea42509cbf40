#pragma once
// Textures of the downloaded pictures the screens hold. A picture is
// uploaded the first time it is drawn and its texture is released once the
// screens no longer hold the picture.

#include <map>
#include <memory>

#include "platform/net/Picture.h"

namespace busrun {

class PictureTextures {
public:
    PictureTextures() = default;
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;
    // Call clear() while the GL context is still current.
    ~PictureTextures() = default;

    // The texture of the picture, uploaded when first asked for; 0 for an
    // empty picture.
    unsigned textureOf(const std::shared_ptr<const Picture>& picture);
    // Releases the textures of pictures nobody holds any more.
    void releaseUnused();
    // Releases every texture.
    void clear();

private:
    struct Entry {
        std::weak_ptr<const Picture> picture;
        unsigned texture = 0;
    };
    std::map<const Picture*, Entry> entries_;
};

}  // namespace busrun
