#pragma once
// Builds the objects of a screen file (see ScreenFile.h) under an object of
// the scene: each element an object with its rect and its picture, text or
// button, in the file's order. The builder then finds what it wires by
// path, places the file's templates for its content, and binds the buttons
// to its operations.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Ref.h"
#include "scenes/ScreenFile.h"
#include "scenes/ScreenOperations.h"

namespace busrun {

class Button;

namespace scenes {

// The values a screen's texts name in braces, by name.
using ScreenValues = std::map<std::string, std::string>;

class ScreenLoader {
public:
    // Reads assets/screens/<file> and builds it under parent.
    ScreenLoader(const std::string& file, Object& parent, ScreenValues values = {});
    ScreenLoader(ScreenFile file, Object& parent, ScreenValues values = {});
    // A file of templates only: nothing is built until they are placed.
    explicit ScreenLoader(const std::string& file);

    // An object the file built, by its path below the parent, e.g.
    // "GamePlayPanel/FuelGauge"; ScreenError when there is none.
    Object& at(const std::string& path) const;
    template <class T>
    T& get(const std::string& path) const {
        Object& o = at(path);
        if (T* c = o.template get<T>()) return *c;
        missing(path, T::kClassName);
    }

    // Builds the template under parent, named name, its texts filled from
    // the loader's values and more.
    Object& place(const std::string& templateName, Object& parent, const std::string& name, const ScreenValues& more = {});

    // Binds every button built so far to the operations its element names;
    // ScreenError, naming the element, for a name ops does not know.
    void bind(const ScreenOperations& ops);

    const ScreenFile& file() const { return *file_; }

    // Reads every screen file again and checks it as far as can be without
    // building: its form, and the operations and values its elements name
    // against what their builder gave when it last built them (templates,
    // which builders of several scenes may share, are checked for form
    // only). ScreenError for the first fault.
    static void checkAll();

private:
    struct Pending {
        Ref<Button> button;
        const ScreenElement* element;
    };
    Object& build(const ScreenElement& e, Object& parent, const std::string& name, const ScreenValues& more);
    [[noreturn]] void missing(const std::string& path, const char* component) const;

    std::shared_ptr<const ScreenFile> file_;
    Object* parent_;
    ScreenValues values_;
    std::vector<Pending> pending_;
};

}  // namespace scenes
}  // namespace busrun
