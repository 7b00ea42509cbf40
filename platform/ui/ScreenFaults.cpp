/*
 * Finds text and buttons that collide on a laid-out screen and returns one message per fault, by
 * object path. screenFaults first gathers the visible ones, then makes four passes over them: text
 * against its own panel, pairs on one layer, panels later on the same layer, and panels on higher
 * layers. The layout is only read.
 */
#include "platform/ui/ScreenFaults.h"

#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Text.h"

namespace busrun {

namespace {

// Edges that merely touch after rounding are not an overlap.
constexpr float kTolerancePixels = 1;

// With a right edge at 100, a neighbour starting at 99.5 does not overlap, while one starting at
// 98 does.
bool intersect(const ScreenRect& a, const ScreenRect& b) {
    return a.minX < b.maxX - kTolerancePixels && b.minX < a.maxX - kTolerancePixels &&
           a.minY < b.maxY - kTolerancePixels && b.minY < a.maxY - kTolerancePixels;
}

bool inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.minX >= outer.minX - kTolerancePixels && inner.maxX <= outer.maxX + kTolerancePixels &&
           inner.minY >= outer.minY - kTolerancePixels && inner.maxY <= outer.maxY + kTolerancePixels;
}

// An object is not its own ancestor: the walk starts at the parent.
bool isAncestor(const Object& a, const Object& b) {
    for (const Object* p = b.parent(); p; p = p->parent())
        if (p == &a) return true;
    return false;
}

bool isText(const Object& o) {
    const Text* t = o.get<Text>();
    return t && !t->text.empty();
}
bool isTextOrButton(const Object& o) { return isText(o) || o.get<Button>(); }

// A panel of its own: a drawn background smaller than the screen.
bool isPanel(const ScreenElement& e) {
    // A panel at half opacity or less does not count.
    const Image* img = e.object->get<Image>();
    return img && !e.fillsScreen && img->sprite == Image::kPanelSprite && img->color.a > 0.5f;
}

}  // namespace

std::vector<std::string> screenFaults(const ScreenLayout& layout) {
    std::vector<std::string> found;
    const auto& all = layout.elements();
    // These point into the layout's own list, which the third pass relies on to walk on from an
    // element.
    std::vector<const ScreenElement*> seen;
    for (const ScreenElement& e : all)
        if (isTextOrButton(*e.object) && layout.visible(*e.object)) seen.push_back(&e);

    for (const ScreenElement* e : seen) {
        if (!isText(*e->object)) continue;
        // Only the nearest panel above the text is checked; parents without an element or that are
        // no panel are passed over.
        for (const Object* p = e->object->parent(); p; p = p->parent()) {
            const ScreenElement* holder = layout.find(*p);
            if (!holder || !isPanel(*holder)) continue;
            if (!inside(e->rect, holder->rect)) found.push_back(e->object->path() + " runs outside " + p->path());
            break;
        }
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t k = i + 1; k < seen.size(); ++k) {
            const ScreenElement& a = *seen[i];
            const ScreenElement& b = *seen[k];
            // A button and the label inside it overlap by design, so an ancestor and its
            // descendant are not compared.
            if (a.layer != b.layer || isAncestor(*a.object, *b.object) || isAncestor(*b.object, *a.object)) continue;
            if (intersect(a.rect, b.rect)) found.push_back(a.object->path() + " overlaps " + b.object->path());
        }
    // A panel drawn later on the same layer, not its own, hides it in part
    // (one that covers it whole stands for it, as a lock over a button).
    for (const ScreenElement* e : seen)
        for (const ScreenElement* cover = e + 1; cover != all.data() + all.size(); ++cover) {
            if (cover->layer != e->layer || !isPanel(*cover) || isAncestor(*cover->object, *e->object)) continue;
            if (!layout.visible(*cover->object)) continue;
            // Text spanning 0 to 100 under a panel spanning 50 to 200 is reported; under one
            // spanning 0 to 200 it is wholly covered and is not.
            if (intersect(e->rect, cover->rect) && !inside(e->rect, cover->rect))
                found.push_back(e->object->path() + " is partly under " + cover->object->path());
        }
    for (const ScreenElement* e : seen)
        for (const ScreenElement& popup : all) {
            // Here the layer decides what lies above, so the whole list is searched, not just what
            // follows the element.
            if (popup.layer <= e->layer || !isPanel(popup)) continue;
            if (intersect(e->rect, popup.rect) && !inside(e->rect, popup.rect))
                found.push_back(e->object->path() + " is half under " + popup.object->path());
        }
    return found;
}

}  // namespace busrun
