/*
 * Turns the JSON text of a screen into a checked tree of ScreenElement, or throws a ScreenError
 * naming the spot. read() loads the file up to a size limit and passes the text to parse(), which
 * limits the nesting, checks the top-level keys and hands both sections to a Reader. The Reader
 * walks down the tree, element() and elements() calling each other for children, and carries the
 * JSON pointer along so that a failure can name it. Unknown keys are refused rather than skipped,
 * so a misspelt key is reported instead of quietly leaving a default.
 */
#include "scenes/ScreenFile.h"

#include <fstream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/ui/Image.h"

namespace busrun::scenes {

namespace {

using nlohmann::json;

// Used only for a panel without a "color"; images, texts and buttons fall back to the white of
// ScreenElement::color.
constexpr Color kPanelBackground{0, 0, 0, 0.6f};
constexpr std::size_t kPlaceNumbers = 6;
constexpr std::size_t kColorNumbers = 4;

// The keys every element may carry, and those of each kind.
const std::set<std::string> kCommonKeys = {"name", "kind", "place", "active", "modal", "children"};
// Decides both the kind and the extra keys it accepts. A key added here must also be read in
// Reader::element(), or it would be accepted and have no effect.
const std::map<std::string, std::pair<ScreenElement::Kind, std::set<std::string>>> kKinds = {
    {"group", {ScreenElement::Kind::Group, {}}},
    {"panel", {ScreenElement::Kind::Panel, {"color", "sprite", "fill"}}},
    {"image", {ScreenElement::Kind::Image, {"color", "sprite", "fill", "fillMethod"}}},
    {"text", {ScreenElement::Kind::Text, {"text", "fontSize", "color"}}},
    {"button", {ScreenElement::Kind::Button, {"caption", "sprite", "color", "on", "interactable"}}},
};
// ScreenLoader::build() casts these numbers straight to Image::FillMethod, so they must stay in
// step with that enum.
const std::map<std::string, int> kFillMethods = {{"horizontal", 0}, {"vertical", 1}, {"radial", 2}};

// Thrown by the parse callback to break off parsing; a type of its own, so that parse() can report
// the depth instead of a JSON error.
struct TooDeep {};

// The reading methods either return checked data or leave through fail(), so callers never test a
// result. The only state is the file name, for the messages.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void fail(const std::string& where, const std::string& reason) const {
        throw ScreenError(file_, where, reason);
    }

    // The kind is settled first because the permitted keys, the need for a place and the defaults
    // depend on it. The pointer is kept in e.where, as ScreenLoader still has to name the spot for
    // errors found while building.
    ScreenElement element(const json& j, const std::string& where) const {
        if (!j.is_object()) fail(where, "an element must be an object");
        ScreenElement e;
        e.where = where;
        const std::string kindName = string(j, "kind", where);
        const auto kind = kKinds.find(kindName);
        if (kind == kKinds.end()) fail(where + "/kind", "unknown kind '" + kindName + "' (group, panel, image, text or button)");
        e.kind = kind->second.first;
        // Refuses stray keys before any optional one is read: a "fontSize" on an image fails here,
        // so the contains() checks further down meet only keys that fit the kind.
        for (const auto& [key, value] : j.items())
            if (!kCommonKeys.count(key) && !kind->second.second.count(key))
                fail(where + "/" + key, "a " + kindName + " takes no '" + key + "'");

        e.name = string(j, "name", where);
        // ScreenLoader::at() splits its paths at '/', so an object with one in its name could not
        // be found.
        if (e.name.empty() || e.name.find('/') != std::string::npos) fail(where + "/name", "a name must be a word without '/'");
        // Only a group may go without a place; e.place then stays empty and the loader does not
        // place the new object.
        if (j.contains("place")) e.place = place(j["place"], where + "/place");
        else if (e.kind != ScreenElement::Kind::Group) fail(where, "a " + kindName + " needs a 'place'");
        e.active = flag(j, "active", where, true);
        e.modal = flag(j, "modal", where, false);

        switch (e.kind) {
            case ScreenElement::Kind::Group: break;
            case ScreenElement::Kind::Panel:
                e.sprite = j.contains("sprite") ? string(j, "sprite", where) : "panel";
                e.color = j.contains("color") ? color(j["color"], where + "/color") : kPanelBackground;
                break;
            case ScreenElement::Kind::Image:
                // An image must name its sprite, while a panel and a button have one to fall back
                // on.
                e.sprite = string(j, "sprite", where);
                if (j.contains("color")) e.color = color(j["color"], where + "/color");
                if (j.contains("fillMethod")) {
                    const std::string method = string(j, "fillMethod", where);
                    const auto found = kFillMethods.find(method);
                    if (found == kFillMethods.end()) fail(where + "/fillMethod", "must be horizontal, vertical or radial");
                    e.fillMethod = found->second;
                }
                break;
            case ScreenElement::Kind::Text:
                e.text = j.contains("text") ? string(j, "text", where) : "";
                if (j.contains("fontSize")) e.fontSize = number(j["fontSize"], where + "/fontSize");
                // Also runs on the default of 28, which passes, so only a size from the file can
                // fail here.
                if (e.fontSize <= 0) fail(where + "/fontSize", "must be above 0");
                if (j.contains("color")) e.color = color(j["color"], where + "/color");
                break;
            case ScreenElement::Kind::Button:
                e.text = j.contains("caption") ? string(j, "caption", where) : "";
                e.sprite = j.contains("sprite") ? string(j, "sprite", where) : Image::kButtonSprite;
                if (j.contains("color")) e.color = color(j["color"], where + "/color");
                e.interactable = flag(j, "interactable", where, true);
                if (j.contains("on")) e.calls = calls(j["on"], where + "/on");
                break;
        }
        // Sits outside the switch because panels and images share it; the key check has already
        // refused it for the other kinds. Left out, e.fill stays empty, which is not the same as
        // 0: the loader then does not set a fill amount.
        if (j.contains("fill")) {
            const float f = number(j["fill"], where + "/fill");
            if (f < 0 || f > 1) fail(where + "/fill", "must be from 0 to 1");
            e.fill = f;
        }
        if (j.contains("children")) e.children = elements(j["children"], where + "/children");
        return e;
    }

    // Keeps the file's order, which is also the order of building. Entry 2 of "/elements" gets the
    // pointer "/elements/2" and its first child "/elements/2/children/0". Names must differ only
    // among siblings, and an empty list is accepted.
    std::vector<ScreenElement> elements(const json& list, const std::string& where) const {
        if (!list.is_array()) fail(where, "must be a list of elements");
        std::vector<ScreenElement> out;
        std::set<std::string> names;
        for (std::size_t k = 0; k < list.size(); ++k) {
            out.push_back(element(list[k], where + "/" + std::to_string(k)));
            // Objects are found by their paths: two of a name would hide one.
            if (!names.insert(out.back().name).second)
                fail(where + "/" + std::to_string(k) + "/name", "'" + out.back().name + "' is already a name at this level");
        }
        return out;
    }

private:
    // Reads a required text. The contains() check must come first: operator[] on a const json is
    // undefined for a missing key.
    std::string string(const json& j, const char* key, const std::string& where) const {
        if (!j.contains(key)) fail(where, std::string("needs '") + key + "'");
        if (!j[key].is_string()) fail(where + "/" + key, "must be a text");
        return j[key].get<std::string>();
    }

    // Only a missing key gives the default; a value of another type, such as 1 or "true", is an
    // error.
    bool flag(const json& j, const char* key, const std::string& where, bool otherwise) const {
        if (!j.contains(key)) return otherwise;
        if (!j[key].is_boolean()) fail(where + "/" + key, "must be true or false");
        return j[key].get<bool>();
    }

    float number(const json& j, const std::string& where) const {
        if (!j.is_number()) fail(where, "must be a number");
        return j.get<float>();
    }

    // Returns exactly count numbers, which lets place() and color() index the result without
    // checking its size.
    std::vector<float> numbers(const json& j, std::size_t count, const std::string& where, const char* shape) const {
        if (!j.is_array() || j.size() != count) fail(where, std::string("must be ") + shape);
        std::vector<float> out;
        for (const json& n : j) {
            if (!n.is_number()) fail(where, std::string("must be ") + shape);
            out.push_back(n.get<float>());
        }
        return out;
    }

    // A text other than "full" falls through to numbers(), which refuses it for not being a list.
    // In [0.5, 0.5, 0, 40, 300, 80] the size is n[4] = 300 by n[5] = 80; a size of 0 is accepted,
    // and anchors and offsets may be negative.
    ui::Place place(const json& j, const std::string& where) const {
        if (j == "full") return ui::kFullScreen;
        const auto n = numbers(j, kPlaceNumbers, where, "\"full\" or [anchorX, anchorY, offsetX, offsetY, width, height]");
        if (n[4] < 0 || n[5] < 0) fail(where, "width and height must not be below 0");
        return {n[0], n[1], n[2], n[3], n[4], n[5]};
    }

    // Channels are fractions, not bytes: [255, 0, 0, 1] fails on its first number.
    Color color(const json& j, const std::string& where) const {
        const auto n = numbers(j, kColorNumbers, where, "[red, green, blue, alpha], each from 0 to 1");
        for (float c : n)
            if (c < 0 || c > 1) fail(where, "[red, green, blue, alpha], each from 0 to 1");
        return {n[0], n[1], n[2], n[3]};
    }

    // Takes two spellings: "OnClickResume" becomes that operation without args, {"op": "buy",
    // "args": ["3"]} becomes "buy" with one. Whether the operation exists is not known here;
    // ScreenLoader::bind() finds out and uses c.where for its error.
    ScreenElement::Call call(const json& j, const std::string& where) const {
        ScreenElement::Call c;
        c.where = where;
        if (j.is_string()) {
            c.operation = j.get<std::string>();
        } else if (j.is_object()) {
            for (const auto& [key, value] : j.items())
                if (key != "op" && key != "args") fail(where + "/" + key, "an operation takes only 'op' and 'args'");
            c.operation = string(j, "op", where);
            if (j.contains("args")) {
                const json& args = j["args"];
                if (!args.is_array()) fail(where + "/args", "must be a list of texts");
                for (const json& a : args) {
                    if (!a.is_string()) fail(where + "/args", "must be a list of texts");
                    c.args.push_back(a.get<std::string>());
                }
            }
        } else {
            fail(where, "an operation is a name or {\"op\": name, \"args\": [...]}");
        }
        if (c.operation.empty()) fail(where, "an operation needs a name");
        return c;
    }

    // A lone operation becomes a list of one and keeps the pointer ending in "/on"; those in a
    // list end in "/on/0", "/on/1" and so on. An empty list leaves the button without operations.
    std::vector<ScreenElement::Call> calls(const json& j, const std::string& where) const {
        if (!j.is_array()) return {call(j, where)};
        std::vector<ScreenElement::Call> out;
        for (std::size_t k = 0; k < j.size(); ++k) out.push_back(call(j[k], where + "/" + std::to_string(k)));
        return out;
    }

    std::string file_;
};

}  // namespace

// An empty where stands for the whole file and is shown as "/": for a.json the message may read
// "screens/a.json: /: needs 'elements'".
ScreenError::ScreenError(const std::string& file, const std::string& where, const std::string& reason)
    : assets::ContentError(std::string(ScreenFile::kFolder) + "/" + file + ": " + (where.empty() ? "/" : where) + ": " + reason) {}

ScreenFile ScreenFile::read(const std::string& name) {
    const auto path = assets::folder() / kFolder / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScreenError(name, "", "cannot open " + path.string());
    std::string text;
    // Asks for one byte more than allowed, so that an oversized file shows itself without being
    // read whole: 1048576 bytes pass, while a larger file yields 1048577 and is refused. A short
    // read is the normal case, and gcount() trims the buffer to it.
    text.resize(kMaxBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxBytes) throw ScreenError(name, "", "larger than " + std::to_string(kMaxBytes) + " bytes");
    return parse(name, text);
}

// Checks the size itself because callers may come here without read().
ScreenFile ScreenFile::parse(const std::string& name, const std::string& text) {
    if (text.size() > kMaxBytes) throw ScreenError(name, "", "larger than " + std::to_string(kMaxBytes) + " bytes");
    json doc;
    try {
        // Runs while the parser works, so a document that is too deep is dropped midway, before
        // the recursive Reader sees it. Returning true keeps the value just parsed.
        doc = json::parse(text, [](int depth, json::parse_event_t, json&) {
            if (depth > kMaxDepth) throw TooDeep{};
            return true;
        });
    } catch (const TooDeep&) {
        throw ScreenError(name, "", "nested deeper than " + std::to_string(kMaxDepth) + " levels");
    } catch (const json::exception& e) {
        throw ScreenError(name, "", std::string("not valid JSON: ") + e.what());
    }
    // A json exception raised while reading the tree becomes a ScreenError too, so callers have
    // one kind of error to handle for a bad document.
    try {
        Reader reader(name);
        if (!doc.is_object()) reader.fail("", "a screen file is an object with 'elements'");
        for (const auto& [key, value] : doc.items())
            if (key != "elements" && key != "templates") reader.fail("/" + key, "a screen file takes only 'elements' and 'templates'");
        if (!doc.contains("elements")) reader.fail("", "needs 'elements'");
        ScreenFile file;
        file.name_ = name;
        file.elements_ = reader.elements(doc["elements"], "/elements");
        if (doc.contains("templates")) {
            if (!doc["templates"].is_object()) reader.fail("/templates", "must be an object of elements by name");
            // The key is what templateNamed() looks up. The element's own "name" is still
            // required, though ScreenLoader::place() names the built object itself.
            for (const auto& [key, value] : doc["templates"].items())
                file.templates_.emplace(key, reader.element(value, "/templates/" + key));
        }
        return file;
    } catch (const json::exception& e) {
        throw ScreenError(name, "", std::string("unreadable: ") + e.what());
    }
}

// The reference points into this ScreenFile and is good only as long as that lives.
const ScreenElement& ScreenFile::templateNamed(const std::string& templateName) const {
    const auto found = templates_.find(templateName);
    if (found == templates_.end()) throw ScreenError(name_, "/templates", "no template '" + templateName + "'");
    return found->second;
}

}  // namespace busrun::scenes
