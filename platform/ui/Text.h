/*
 * Plain data for a label: ScreenLayout counts it as drawing nothing when the string is empty, the
 * colour transparent or the size zero.
 */
#pragma once

#include <string>

#include "platform/Reflect.h"

namespace busrun {

class Text : public Behaviour<Text> {
public:
    static constexpr const char* kClassName = "Text";
    std::string text;
    float fontSize = 28;
    Color color = Color::white();

    static void describe(Describe<Text>& d) {
        d.field("text", &Text::text).field("fontSize", &Text::fontSize).field("color", &Text::color);
    }
};

}  // namespace busrun
