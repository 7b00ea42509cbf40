/*
 * Builds the objects of a parsed screen and connects its buttons in two phases. build() creates
 * the objects from the top down, fills their texts and notes each button with its element in
 * pending_; bind() later looks up the operations of those elements and runs their handlers on the
 * buttons. place() adds templates through the same build(), so it has to come before the bind()
 * that should cover them. The names of values and operations are recorded for each file along the
 * way, and checkAll() tests the files on disk against them without building anything.
 */
#include "scenes/ScreenLoader.h"

#include <filesystem>
#include <set>

#include "platform/AudioSource.h"
#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Text.h"

namespace busrun::scenes {

namespace {

// What the builders of a file gave it when they built it: F5 checks an
// edited file against it before the scene is built anew.
struct Given {
    std::set<std::string> operations;
    std::set<std::string> values;
};
// Keyed by file name and shared by all loaders. Names are only added, so a file is checked against
// everything its builders have given so far.
std::map<std::string, Given>& lastGiven() {
    static std::map<std::string, Given> given;
    return given;
}

// The text with each {name} replaced by its value.
template <class Lookup>
std::string fill(const std::string& text, const std::string& file, const std::string& where, const Lookup& lookup) {
    // Goes through the text once: with fine = "50", "Speeding fine: -{fine} coins" becomes
    // "Speeding fine: -50 coins". A value goes in as it is and is not searched for braces again; a
    // '}' with no '{' before it is plain text.
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '{') {
            out += text[i++];
            continue;
        }
        const std::size_t close = text.find('}', i);
        if (close == std::string::npos) throw ScreenError(file, where, "a '{' without its '}'");
        const std::string name = text.substr(i + 1, close - i - 1);
        const std::string* value = lookup(name);
        if (!value) throw ScreenError(file, where, "no value '" + name + "' for this screen");
        out += *value;
        i = close + 1;
    }
    return out;
}

// Errors must point at the key the file really has, and a button keeps its words under another one
// than a text does.
std::string textKey(const ScreenElement& e) { return e.where + (e.kind == ScreenElement::Kind::Button ? "/caption" : "/text"); }

// A dry run of build() and bind() for one element and, by recursion, its children.
void checkElement(const ScreenFile& file, const ScreenElement& e, const Given& given) {
    const std::string none;
    // The filled text is thrown away: the lookup gives the same dummy for each known name, and
    // only the exception for an unknown one matters.
    fill(e.text, file.name(), textKey(e), [&](const std::string& n) { return given.values.count(n) ? &none : nullptr; });
    for (const auto& call : e.calls)
        if (!given.operations.count(call.operation))
            throw ScreenError(file.name(), call.where, "no operation '" + call.operation + "' for this screen");
    for (const auto& child : e.children) checkElement(file, child, given);
}

}  // namespace

namespace {

constexpr const char* kClickSoundObject = "ButtonClickSound";
// The long-lived screens (the review sheet) click on their own object, so
// the scene's click and theirs are told apart by name.
constexpr const char* kLongLivedClickSoundObject = "LongLivedButtonClickSound";

// The one click of a scene's buttons, on an object of its own at the top
// of the scene.
AudioSource& clickSoundOf(Object& button) {
    Scene& scene = button.scene();
    const char* name = &scene == &button.runtime().persistentScene() ? kLongLivedClickSoundObject : kClickSoundObject;
    // Reuses the object made for an earlier button, so the screens of a scene share one click
    // source. A root of that name without an AudioSource is passed over.
    for (const auto& root : scene.roots())
        if (root->name() == name)
            if (auto* s = root->get<AudioSource>()) return *s;
    auto& s = scene.create(name).add<AudioSource>();
    s.clip = clips::ButtonClick;
    return s;
}

}  // namespace

ScreenLoader::ScreenLoader(const std::string& file, Object& parent, ScreenValues values)
    : ScreenLoader(ScreenFile::read(file), parent, std::move(values)) {}

ScreenLoader::ScreenLoader(ScreenFile file, Object& parent, ScreenValues values)
    : file_(std::make_shared<const ScreenFile>(std::move(file))), parent_(&parent), values_(std::move(values)) {
    for (const auto& [name, value] : values_) lastGiven()[file_->name()].values.insert(name);
    for (const ScreenElement& e : file_->elements()) build(e, parent, e.name, {});
}

ScreenLoader::ScreenLoader(const std::string& file)
    : file_(std::make_shared<const ScreenFile>(ScreenFile::read(file))), parent_(nullptr) {
    // This form has no parent to build elements under. For the same reason at() throws for any
    // path here.
    if (!file_->elements().empty()) throw ScreenError(file, "/elements", "this screen only has templates: its elements stay empty");
}

// The object is called name, not e.name, since a template may be placed several times under
// different names. more is handed down, so that texts deep inside a template can use it too.
Object& ScreenLoader::build(const ScreenElement& e, Object& parent, const std::string& name, const ScreenValues& more) {
    Object& o = parent.createChild(name);
    if (e.place) ui::place(o, *e.place);
    // Values given for this one placing win over the loader's own of the same name.
    const std::string words = fill(e.text, file_->name(), textKey(e), [&](const std::string& n) -> const std::string* {
        if (auto found = more.find(n); found != more.end()) return &found->second;
        if (auto found = values_.find(n); found != values_.end()) return &found->second;
        return nullptr;
    });
    switch (e.kind) {
        case ScreenElement::Kind::Group: break;
        case ScreenElement::Kind::Panel:
        case ScreenElement::Kind::Image: {
            auto& image = o.add<Image>();
            image.sprite = e.sprite;
            image.color = e.color;
            image.fillMethod = static_cast<Image::FillMethod>(e.fillMethod);
            if (e.fill) image.setFillAmount(*e.fill);
            break;
        }
        case ScreenElement::Kind::Text: {
            auto& text = o.add<Text>();
            text.text = words;
            text.fontSize = e.fontSize;
            text.color = e.color;
            break;
        }
        case ScreenElement::Kind::Button: {
            auto& image = o.add<Image>();
            image.sprite = e.sprite;
            image.color = e.color;
            auto& button = o.add<Button>();
            button.label = words;
            button.interactable = e.interactable;
            button.clickSound = Ref<AudioSource>(clickSoundOf(o));
            // The element pointer leads into the tree held by file_, a shared const ScreenFile, so
            // it stays good as long as the loader keeps that file.
            pending_.push_back({Ref<Button>(button), &e});
            break;
        }
    }
    if (e.modal) o.add<Modal>();
    for (const ScreenElement& child : e.children) build(child, o, child.name, more);
    // Done last, once the object has its components and children.
    if (!e.active) o.setActive(false);
    return o;
}

// Walks down one name at a time: "GamePlayPanel/FuelGauge" has its slash at 13, so the first step
// finds GamePlayPanel, the next starts at 14 and finds FuelGauge. The first name not found ends
// the walk and throws.
Object& ScreenLoader::at(const std::string& path) const {
    Object* o = parent_;
    std::size_t from = 0;
    while (o && from <= path.size()) {
        const std::size_t slash = path.find('/', from);
        const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        o = o->findChild(name);
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    if (!o) throw ScreenError(file_->name(), "/elements", "the builder needs '" + path + "', which the file does not build");
    return *o;
}

void ScreenLoader::missing(const std::string& path, const char* component) const {
    throw ScreenError(file_->name(), "/elements", "the builder needs '" + path + "' to be a " + component);
}

// Buttons in the template join pending_ and have no operations until the next bind().
Object& ScreenLoader::place(const std::string& templateName, Object& parent, const std::string& name, const ScreenValues& more) {
    for (const auto& [key, value] : more) lastGiven()[file_->name()].values.insert(key);
    return build(file_->templateNamed(templateName), parent, name, more);
}

void ScreenLoader::bind(const ScreenOperations& ops) {
    // A file some builders share (templates) keeps what any of them gave.
    lastGiven()[file_->name()].operations.merge(ops.names());
    // Operations are bound in the file's order. An unknown name throws even when its button is
    // already gone; otherwise such a button is skipped.
    for (const Pending& p : pending_) {
        for (const auto& call : p.element->calls) {
            const ScreenOperations::Handler* handler = ops.find(call.operation);
            if (!handler) throw ScreenError(file_->name(), call.where, "no operation '" + call.operation + "' for this screen");
            if (Button* b = p.button.get()) (*handler)(*b, call.args);
        }
    }
    // Emptied so that another bind(), after more templates are placed, covers only the new buttons
    // and does not bind the old ones twice.
    pending_.clear();
}

void ScreenLoader::checkAll() {
    const auto folder = assets::folder() / ScreenFile::kFolder;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) throw ScreenError("", "", "there is no folder " + folder.string());
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".json") continue;
        const ScreenFile file = ScreenFile::read(entry.path().filename().string());
        const auto given = lastGiven().find(file.name());
        // No builder has given this file anything yet, so there are no names to compare; read()
        // has already checked its form.
        if (given == lastGiven().end()) continue;
        for (const ScreenElement& e : file.elements()) checkElement(file, e, given->second);
    }
}

}  // namespace busrun::scenes
