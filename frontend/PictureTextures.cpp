/*
 * Caches one GL texture per picture, keyed by the picture's address. Entries hold weak pointers,
 * so the cache never keeps a picture alive; the textures of pictures that are gone stay until
 * releaseUnused() or clear() runs. Every method that touches a texture needs the GL context
 * current.
 */
#include "frontend/PictureTextures.h"

#include <epoxy/gl.h>

namespace busrun {

void PictureTextures::clear() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
    entries_.clear();
}

unsigned PictureTextures::textureOf(const std::shared_ptr<const Picture>& picture) {
    // A buffer shorter than width * height * 4 bytes is refused, as glTexImage2D would read past
    // its end: 64 by 64 needs 16384.
    if (!picture || picture->width <= 0 || picture->height <= 0 ||
        picture->rgba.size() < static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height) * 4)
        return 0;
    auto it = entries_.find(picture.get());
    // A picture at the address of one that is gone is a new picture.
    if (it != entries_.end() && it->second.picture.lock() == picture) return it->second.texture;
    if (it != entries_.end()) {
        glDeleteTextures(1, &it->second.texture);
        entries_.erase(it);
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // No mipmaps are uploaded, and GL's default minifying filter needs them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture->rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    entries_[picture.get()] = Entry{picture, texture};
    return texture;
}

void PictureTextures::releaseUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.picture.expired()) {
            glDeleteTextures(1, &it->second.texture);
            // erase() returns the next entry; incrementing the erased iterator would be invalid.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace busrun
