#pragma once
// A screen file under assets/screens/: the tree of panels, texts, images
// and buttons that one builder puts under an object of its scene, read and
// checked whole before anything is built from it.
//
//   {
//     "elements": [
//       {"name": "PausePanel", "kind": "panel", "place": "full", "modal": true, "active": false,
//        "children": [
//          {"name": "Resume", "kind": "button", "caption": "Resume",
//           "place": [0.5, 0.5, 0, 40, 300, 80], "on": "OnClickResume"}]}
//     ],
//     "templates": {"row": {"name": "Row", "kind": "text", "text": "{caption}", "place": "full"}}
//   }
//
// "place" is [anchorX, anchorY, offsetX, offsetY, width, height] in
// reference pixels (see platform/ui/UiRect.h) or "full" for the whole
// 1280x720 screen. A button's "on" names the operations it runs, in order:
// a name, {"op": name, "args": [words]}, or a list of them; the builder
// says what each name does. Texts and captions may name a value the
// builder gives in braces: "Speeding fine: -{fine} coins". A template is
// an element the builder places itself, once for each entry of its content.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "scenes/Assets.h"
#include "scenes/UiFactory.h"

namespace busrun::scenes {

// A screen file that cannot be used. The message names the file, the place
// in it (a JSON pointer such as /elements/2/children/0/place) and the reason.
struct ScreenError : assets::ContentError {
    ScreenError(const std::string& file, const std::string& where, const std::string& reason);
};

struct ScreenElement {
    enum class Kind { Group, Panel, Image, Text, Button };
    // An operation a button runs when pressed, with its fixed words.
    struct Call {
        std::string operation;
        std::vector<std::string> args;
        std::string where;
    };

    std::string where;  // its JSON pointer in the file
    std::string name;
    Kind kind = Kind::Group;
    std::optional<ui::Place> place;
    std::string sprite;
    Color color = Color::white();
    std::string text;  // a text's words or a button's caption
    float fontSize = 28;
    std::optional<float> fill;
    int fillMethod = 0;  // Image::FillMethod
    bool interactable = true;
    bool modal = false;
    bool active = true;
    std::vector<Call> calls;
    std::vector<ScreenElement> children;
};

class ScreenFile {
public:
    static constexpr std::size_t kMaxBytes = 1024 * 1024;
    static constexpr int kMaxDepth = 64;
    static constexpr const char* kFolder = "screens";

    // Reads assets/screens/<name>; ScreenError when it is missing, too big,
    // too deep, not JSON or not a screen.
    static ScreenFile read(const std::string& name);
    // The same from text already at hand; name is what errors call it.
    static ScreenFile parse(const std::string& name, const std::string& text);

    const std::string& name() const { return name_; }
    const std::vector<ScreenElement>& elements() const { return elements_; }
    // The template of that name; ScreenError when the file has none.
    const ScreenElement& templateNamed(const std::string& templateName) const;

private:
    std::string name_;
    std::vector<ScreenElement> elements_;
    std::map<std::string, ScreenElement> templates_;
};

}  // namespace busrun::scenes
