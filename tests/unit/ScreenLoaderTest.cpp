// Screen files: what a good one builds, and what a bad one is told.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/GameOptions.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "scenes/Assets.h"
#include "scenes/SceneCatalog.h"
#include "scenes/ScreenLoader.h"

namespace busrun::testing {
namespace {

using scenes::ScreenError;
using scenes::ScreenFile;
using scenes::ScreenLoader;
using scenes::ScreenOperations;

// Parses screen files from text and from disk, builds object trees from them and compares the
// errors for bad input, down to the path of the faulty value. ScreenFile checks the form of a
// file; ScreenLoader then builds the elements under a parent, fills in placeholders and binds
// buttons to the operations a builder gives. Failures at each stage arrive as ScreenError, whose
// text this helper returns for comparison. Tests that redirect the assets folder must put it back,
// since it is shared by the whole process.
std::string errorOf(const std::string& text) {
    try {
        ScreenFile::parse("bad.json", text);
    } catch (const ScreenError& e) {
        return e.what();
    }
    return "(no error)";
}

// Gives lists inside lists: a depth of 2 gives "[[]]".
std::string nested(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

struct BadFile {
    const char* what;
    std::string text;
    std::string message;  // the start of the error: the file, the place in it, the reason
};

TEST(ScreenFile, ABadFileIsRefusedNamingTheFilePlaceAndReason) {
    // A valid text element without its braces, so that a case can append one wrong key and have
    // that key as its only fault.
    const std::string text = R"("name": "T", "kind": "text", "place": "full")";
    // Each case breaks one rule, so the expected path is unambiguous. The oversized text is all
    // spaces and not JSON either; its message shows that the size is checked before parsing. List
    // positions in a path count from 0, so the second child of the first element is
    // /elements/0/children/1.
    const std::vector<BadFile> cases = {
        {"not JSON", "{\"elements\": [", "screens/bad.json: /: not valid JSON"},
        {"too deep", "{\"elements\": [], \"x\": " + nested(ScreenFile::kMaxDepth + 1) + "}", "screens/bad.json: /: nested deeper than 64"},
        {"too big", std::string(ScreenFile::kMaxBytes + 1, ' '), "screens/bad.json: /: larger than 1048576 bytes"},
        {"a list", "[]", "screens/bad.json: /: a screen file is an object"},
        {"no elements", "{}", "screens/bad.json: /: needs 'elements'"},
        {"stray key", R"({"elements": [], "layout": 1})", "screens/bad.json: /layout: a screen file takes only"},
        {"element not an object", R"({"elements": [3]})", "screens/bad.json: /elements/0: an element must be an object"},
        {"no kind", R"({"elements": [{"name": "A"}]})", "screens/bad.json: /elements/0: needs 'kind'"},
        {"unknown kind", R"({"elements": [{"name": "A", "kind": "slider"}]})", "screens/bad.json: /elements/0/kind: unknown kind 'slider'"},
        {"key of another kind", R"({"elements": [{)" + text + R"(, "caption": "x"}]})", "screens/bad.json: /elements/0/caption: a text takes no 'caption'"},
        {"no place", R"({"elements": [{"name": "A", "kind": "image", "sprite": "s"}]})", "screens/bad.json: /elements/0: a image needs a 'place'"},
        {"short place", R"({"elements": [{"name": "A", "kind": "group", "place": [1, 2]}]})", "screens/bad.json: /elements/0/place: must be \"full\" or"},
        {"negative size", R"({"elements": [{"name": "A", "kind": "group", "place": [0, 0, 0, 0, -1, 5]}]})", "screens/bad.json: /elements/0/place: width and height"},
        {"colour out of range", R"({"elements": [{)" + text + R"(, "color": [2, 0, 0, 1]}]})", "screens/bad.json: /elements/0/color: [red, green, blue, alpha]"},
        {"name with a slash", R"({"elements": [{"name": "A/B", "kind": "group"}]})", "screens/bad.json: /elements/0/name: a name must be a word"},
        {"two of a name", R"({"elements": [{"name": "A", "kind": "group"}, {"name": "A", "kind": "group"}]})", "screens/bad.json: /elements/1/name: 'A' is already"},
        {"deep fault", R"({"elements": [{"name": "P", "kind": "group", "children": [{)" + text + R"(}, {"name": "U", "kind": "text", "place": "full", "fontSize": "big"}]}]})",
         "screens/bad.json: /elements/0/children/1/fontSize: must be a number"},
        {"children not a list", R"({"elements": [{"name": "P", "kind": "group", "children": {}}]})", "screens/bad.json: /elements/0/children: must be a list"},
        {"operation a number", R"({"elements": [{"name": "B", "kind": "button", "place": "full", "on": 4}]})", "screens/bad.json: /elements/0/on: an operation is a name"},
        {"arguments not texts", R"({"elements": [{"name": "B", "kind": "button", "place": "full", "on": [{"op": "x", "args": [1]}]}]})",
         "screens/bad.json: /elements/0/on/0/args: must be a list of texts"},
        {"fill above one", R"({"elements": [{"name": "I", "kind": "image", "sprite": "s", "place": "full", "fill": 1.5}]})", "screens/bad.json: /elements/0/fill: must be from 0 to 1"},
        {"active not a flag", R"({"elements": [{"name": "G", "kind": "group", "active": "no"}]})", "screens/bad.json: /elements/0/active: must be true or false"},
        {"template not an element", R"({"elements": [], "templates": {"row": 1}})", "screens/bad.json: /templates/row: an element must be an object"},
    };
    // Finding the message at position 0 means the error starts with it; the rest of the wording is
    // free to change.
    for (const BadFile& c : cases) EXPECT_EQ(errorOf(c.text).rfind(c.message, 0), 0u) << c.what << ": " << errorOf(c.text);
}

TEST(ScreenFile, AMissingFileIsNamed) {
    testkit::TempFolder folder;
    const auto kept = assets::folder();
    // Points the shared assets folder at an empty one. EXPECT_THROW lets the test go on after a
    // failure, so the old folder is still put back.
    assets::setFolder(folder.path());
    EXPECT_THROW(ScreenFile::read("none.json"), ScreenError);
    assets::setFolder(kept);
}

// Used by two tests, one of which compares exact paths such as /elements/0/children/1/on/1.
// Elements put in front of existing ones would shift those numbers. The {level} and {words}
// placeholders are filled in when the elements are built.
constexpr const char* kGood = R"({
  "elements": [
    {"name": "Pause", "kind": "panel", "place": "full", "modal": true, "active": false, "children": [
      {"name": "Heading", "kind": "text", "place": [0.5, 0.75, 0, 0, 400, 70], "text": "Level {level}", "fontSize": 48},
      {"name": "Resume", "kind": "button", "place": [0.5, 0.5, 0, 40, 300, 80], "caption": "Resume",
       "on": ["Close", {"op": "Go", "args": ["fast", "now"]}]},
      {"name": "Gauge", "kind": "image", "place": [0, 1, 10, -10, 200, 20], "sprite": "gauge", "color": [0, 1, 0, 1],
       "fill": 0.25, "fillMethod": "radial"}
    ]},
    {"name": "Controls", "kind": "group", "children": [
      {"name": "Horn", "kind": "button", "place": [1, 0, -110, 110, 120, 90], "caption": "Horn", "interactable": false}
    ]}
  ],
  "templates": {"row": {"name": "Row", "kind": "text", "place": [0.5, 0.5, 0, 0, 900, 60], "text": "{words} at {level}"}}
})";

TEST(ScreenLoader, BuildsTheTreeInTheFilesOrderAndBindsTheNamedOperations) {
    Runtime runtime;
    Scene scene(runtime, "Screens", 0);
    Object& canvas = scene.create("Canvas");
    // The last argument gives the values for the placeholders, so "Level {level}" becomes "Level
    // 7".
    ScreenLoader screens(ScreenFile::parse("good.json", kGood), canvas, {{"level", "7"}});

    ASSERT_EQ(canvas.childCount(), 2u);
    // Paths also reach elements that start inactive, such as this one.
    Object& pause = screens.at("Pause");
    EXPECT_FALSE(pause.activeSelf());
    ASSERT_NE(pause.get<Modal>(), nullptr);
    // The file names no sprite for the panel or the button; each gets one named after its kind.
    EXPECT_EQ(pause.get<Image>()->sprite, "panel");
    // "full" becomes the full width of 1280.
    EXPECT_EQ(pause.get<UiRect>()->width, 1280);
    EXPECT_EQ(pause.child(0)->name(), "Heading");
    EXPECT_EQ(screens.get<Text>("Pause/Heading").text, "Level 7");
    EXPECT_EQ(screens.get<Text>("Pause/Heading").fontSize, 48);
    const Image& gauge = screens.get<Image>("Pause/Gauge");
    EXPECT_EQ(gauge.fillAmount(), 0.25f);
    EXPECT_EQ(gauge.fillMethod, Image::FillMethod::Radial);
    EXPECT_EQ(gauge.color, Color::green());
    EXPECT_EQ(screens.get<UiRect>("Pause/Gauge").offsetY, -10);
    EXPECT_EQ(screens.get<Button>("Pause/Resume").label, "Resume");
    EXPECT_EQ(screens.get<Image>("Pause/Resume").sprite, "button");
    EXPECT_FALSE(screens.get<Button>("Controls/Horn").interactable);
    // A group without a "place" gets no rectangle at all.
    EXPECT_EQ(screens.at("Controls").get<UiRect>(), nullptr);
    // A path that leads nowhere and an element that lacks the requested component both throw, so
    // callers get no null to check for.
    EXPECT_THROW(screens.at("Pause/Nothing"), ScreenError);
    EXPECT_THROW(screens.get<Text>("Pause/Resume"), ScreenError);

    // The copy takes the name given here instead of the template's "Row". "{words}" comes from
    // this call and "{level}" from the values given to the loader, which together make "Drive at
    // 7".
    Object& row = screens.place("row", pause, "Row0", {{"words", "Drive"}});
    EXPECT_EQ(row.get<Text>()->text, "Drive at 7");
    EXPECT_EQ(pause.child(pause.childCount() - 1), &row);

    std::vector<std::string> calls;
    ScreenOperations ops;
    ops.on("Close", [&](Button& b, const std::vector<std::string>& args) { calls.push_back(b.object().name() + ":Close:" + std::to_string(args.size())); });
    ops.on("Go", [&](Button& b, const std::vector<std::string>& args) { calls.push_back(b.object().name() + ":Go:" + args.at(0) + "," + args.at(1)); });
    // Runs the callback for each entry of "on" straight away and in file order, without a press;
    // this is where a builder would attach its handler to the button. A plain name such as "Close"
    // arrives with no arguments.
    screens.bind(ops);
    EXPECT_EQ(calls, (std::vector<std::string>{"Resume:Close:0", "Resume:Go:fast,now"}));
}

TEST(ScreenLoader, AnOperationOrValueTheBuilderDoesNotGiveIsALoadError) {
    Runtime runtime;
    Scene scene(runtime, "Screens", 0);
    Object& canvas = scene.create("Canvas");
    ScreenLoader screens(ScreenFile::parse("good.json", kGood), canvas, {{"level", "7"}});
    ScreenOperations ops;
    // Gives "Close" but not "Go", so binding fails at the second entry of the Resume button, which
    // is on/1 in the path.
    ops.on("Close", [](Button&, const std::vector<std::string>&) {});
    // Caught by hand because the whole message is compared, not just the type of the exception.
    try {
        screens.bind(ops);
        ADD_FAILURE() << "an unknown operation was bound";
    } catch (const ScreenError& e) {
        EXPECT_EQ(std::string(e.what()), "screens/good.json: /elements/0/children/1/on/1: no operation 'Go' for this screen");
    }

    Object& other = scene.create("Other");
    try {
        // No values are passed, so the build stops at the first placeholder, in the heading.
        ScreenLoader unfilled(ScreenFile::parse("good.json", kGood), other);
        ADD_FAILURE() << "a text with no value was built";
    } catch (const ScreenError& e) {
        EXPECT_EQ(std::string(e.what()), "screens/good.json: /elements/0/children/0/text: no value 'level' for this screen");
    }
}

// Reads from the current assets folder, so it relies on other tests having restored it.
TEST(ScreenLoader, EveryScreenFileOfTheGameReads) { EXPECT_NO_THROW(ScreenLoader::checkAll()); }

// What F5 checks before it builds the scene again: an edited file that
// names an operation its builder does not give is refused, not built.
TEST(ScreenLoader, AnEditedFileIsCheckedAgainstWhatItsBuilderGave) {
    Runtime runtime;
    GameOptions options;
    options.headless = true;
    options.settingsInMemory = true;
    setUpGame(runtime, options);
    Scene scene(runtime, scenes::kGamePlay, scenes::kGamePlayIndex);
    // Building the scene tells the loader which operations its screen file may name; the later
    // check compares the edited file with those.
    scenes::buildGamePlay(scene);
    // Passes on the untouched files first, so the error further down can only come from the edit.
    ASSERT_NO_THROW(ScreenLoader::checkAll());

    testkit::TempFolder edited;
    const auto kept = assets::folder();
    // Copies the files of the screens folder, so the edit never touches the game's own.
    std::filesystem::copy(kept / ScreenFile::kFolder, edited.path() / ScreenFile::kFolder);
    const auto file = edited.path() / ScreenFile::kFolder / "level.json";
    std::ifstream in(file);
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string pause = "\"on\": \"OnClickPause\"";
    // Stops here if the binding is gone or spaced differently, since replacing at npos would
    // throw.
    ASSERT_NE(text.find(pause), std::string::npos);
    text.replace(text.find(pause), pause.size(), "\"on\": \"OnClickPaws\"");
    // The temporary stream closes at the end of this statement, so the new text is written out
    // before the check reads it.
    std::ofstream(file) << text;

    assets::setFolder(edited.path());
    try {
        ScreenLoader::checkAll();
        ADD_FAILURE() << "the unknown operation passed";
    } catch (const ScreenError& e) {
        // The path ends in "on" without a number because the button names a single operation, not
        // a list.
        EXPECT_EQ(std::string(e.what()), "screens/level.json: /elements/1/children/0/on: no operation 'OnClickPaws' for this screen");
    }
    assets::setFolder(kept);
}

}  // namespace
}  // namespace busrun::testing
