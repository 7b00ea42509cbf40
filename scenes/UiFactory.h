#pragma once
// Small helpers the scene builders use to lay out screens.

#include <string>

#include "platform/Color.h"

namespace busrun {

class Button;
class Component;
class Image;
class Object;
class Text;

namespace ui {

struct Place {
    float anchorX = 0.5f, anchorY = 0.5f;
    float offsetX = 0, offsetY = 0;
    float width = 100, height = 40;
};

inline constexpr Place kFullScreen{0.5f, 0.5f, 0, 0, 1280, 720};

// Where an element sits on screen (adds or updates its UiRect).
void place(Object& o, const Place& where);
// A screen: a full-screen or placed rect with a background image.
Object& panel(Object& parent, const std::string& name, Place where = kFullScreen,
              Color background = {0, 0, 0, 0.6f});
Text& label(Object& parent, const std::string& name, const std::string& text, Place where, float fontSize = 28);
Image& image(Object& parent, const std::string& name, const std::string& sprite, Place where, Color tint = Color::white());
// A button with a caption, bound to an operation of target.
Button& button(Object& parent, const std::string& name, const std::string& caption, Place where, Component& target,
               const std::string& operation);

}  // namespace ui
}  // namespace busrun
