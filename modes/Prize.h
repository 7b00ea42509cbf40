#pragma once
// One prize of the seasonal event: what it gives (a coin amount, or text
// naming the event bus) and the picture it is shown with, which may be none.

#include <memory>
#include <string>

#include "platform/net/Picture.h"

namespace busrun {

class Image;

// A prize's picture: a sprite of the game's own, or a downloaded picture
// drawn instead of it.
struct PrizeIcon {
    std::string sprite;
    std::shared_ptr<const Picture> picture;

    bool empty() const { return sprite.empty() && !picture; }
    static PrizeIcon of(const Image& image);
    void putOn(Image& image) const;
};

struct Prize {
    std::string Value;
    PrizeIcon Icon;
};

}  // namespace busrun
