#pragma once
// Where a screen element sits: anchored to a point of its parent's rect
// (0,0 bottom-left to 1,1 top-right), moved by an offset and sized, in
// reference pixels of a 1280x720 screen that the frontend scales.

#include "platform/Reflect.h"

namespace busrun {

class UiRect : public Behaviour<UiRect> {
public:
    static constexpr const char* kClassName = "UiRect";
    float anchorX = 0.5f, anchorY = 0.5f;
    float offsetX = 0, offsetY = 0;
    float width = 100, height = 40;

    static void describe(Describe<UiRect>& d) {
        d.field("anchorX", &UiRect::anchorX).field("anchorY", &UiRect::anchorY)
         .field("offsetX", &UiRect::offsetX).field("offsetY", &UiRect::offsetY)
         .field("width", &UiRect::width).field("height", &UiRect::height);
    }
};

}  // namespace busrun
