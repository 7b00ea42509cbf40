/*
 * Reads encoded pictures from memory through stb_image, either just their dimensions or the whole
 * image as RGBA pixels.
 */
#include "platform/net/Picture.h"

#include <stb/stb_image.h>

namespace busrun {

bool pictureSize(const std::string& bytes, PictureSize& size) {
    int components = 0;
    return stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                 &size.width, &size.height, &components) == 1;
}

std::shared_ptr<const Picture> decodePicture(const std::string& bytes, std::string& error) {
    int width = 0, height = 0, components = 0;
    // The final 4 makes stb_image deliver four channels whatever the file holds; components
    // receives the file's own count and is not used.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &width, &height, &components, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        error = std::string("not a picture (") + (reason ? reason : "unknown format") + ")";
        return nullptr;
    }
    auto picture = std::make_shared<Picture>();
    picture->width = width;
    picture->height = height;
    // Widening width first keeps the product out of int arithmetic; a 2 by 3 picture copies 24
    // bytes. The copy lets stb_image's buffer be freed next.
    picture->rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return picture;
}

}  // namespace busrun
