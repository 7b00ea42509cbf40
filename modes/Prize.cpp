/*
 * Copies sprite and picture as a pair, so putting an icon on replaces both.
 */
#include "modes/Prize.h"

#include "platform/ui/Image.h"

namespace busrun {

PrizeIcon PrizeIcon::of(const Image& image) { return {image.sprite, image.picture}; }

void PrizeIcon::putOn(Image& image) const {
    image.sprite = sprite;
    image.picture = picture;
}

}  // namespace busrun
