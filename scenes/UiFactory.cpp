#include "scenes/UiFactory.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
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

Object& panel(Object& parent, const std::string& name, Place where, Color background) {
    Object& o = parent.createChild(name);
    place(o, where);
    auto& bg = o.add<Image>();
    bg.sprite = "panel";
    bg.color = background;
    return o;
}

Text& label(Object& parent, const std::string& name, const std::string& text, Place where, float fontSize) {
    Object& o = parent.createChild(name);
    place(o, where);
    auto& t = o.add<Text>();
    t.text = text;
    t.fontSize = fontSize;
    return t;
}

Image& image(Object& parent, const std::string& name, const std::string& sprite, Place where, Color tint) {
    Object& o = parent.createChild(name);
    place(o, where);
    auto& img = o.add<Image>();
    img.sprite = sprite;
    img.color = tint;
    return img;
}

Button& button(Object& parent, const std::string& name, const std::string& caption, Place where, Component& target,
               const std::string& operation) {
    Object& o = parent.createChild(name);
    place(o, where);
    auto& bg = o.add<Image>();
    bg.sprite = "button";
    auto& b = o.add<Button>();
    b.label = caption;
    b.bind(target, operation);
    return b;
}

}  // namespace busrun::ui
