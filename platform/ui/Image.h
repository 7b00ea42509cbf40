#pragma once
// A picture on screen: a named sprite tinted by a colour, drawn up to its
// fill amount (gauges and rings fill from 0 to 1). A downloaded picture,
// when it holds one, is drawn instead of the sprite.

#include <algorithm>
#include <memory>
#include <string>

#include "platform/net/Picture.h"
#include "platform/Reflect.h"

namespace busrun {

class Image : public Behaviour<Image> {
public:
    static constexpr const char* kClassName = "Image";
    // The plain button face.
    static constexpr const char* kButtonSprite = "button";
    // A screen's plain background.
    static constexpr const char* kPanelSprite = "panel";
    // The cab's frame round the in-cab view: drawn as a border only, the
    // road shows through it.
    static constexpr const char* kCabFrameSprite = "bus_interior";
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial = 2 };

    std::string sprite;
    Color color = Color::white();
    FillMethod fillMethod = FillMethod::Horizontal;
    std::shared_ptr<const Picture> picture;

    bool hasPicture() const { return picture != nullptr; }

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

    static void describe(Describe<Image>& d) {
        d.field("sprite", &Image::sprite).field("color", &Image::color).field("fillMethod", &Image::fillMethod)
         .property("hasPicture", &Image::hasPicture)
         .property("fillAmount", &Image::fillAmount).operation("setFillAmount", &Image::setFillAmount);
    }

private:
    float fillAmount_ = 1;
};

}  // namespace busrun
