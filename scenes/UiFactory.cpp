/*
 * Gives a screen object its placement by filling its UiRect, reusing the rect it already has and
 * adding one only when it has none.
 */
#include "scenes/UiFactory.h"

#include "platform/Object.h"
#include "platform/ui/UiRect.h"

namespace busrun::ui {

void place(Object& o, const Place& p) {
    UiRect* rect = o.get<UiRect>();
    auto& r = rect ? *rect : o.add<UiRect>();
    r.anchorX = p.anchorX;
    r.anchorY = p.anchorY;
    r.offsetX = p.offsetX;
    r.offsetY = p.offsetY;
    r.width = p.width;
    r.height = p.height;
}

}  // namespace busrun::ui
