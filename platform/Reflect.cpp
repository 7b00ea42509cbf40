/*
 * Keeps the table of class descriptions by name and the conversions that need no template: script
 * words to JSON, and objects to and from their paths. ClassInfo::add fills the table, while find
 * and names read it. Lookups that miss give null; values that do not fit throw ReflectError.
 */
#include "platform/Reflect.h"

#include "platform/JsonRead.h"

namespace busrun {

namespace {
// Built on first use, so classes registering themselves at program start find the table ready in
// whatever order the .cpp files initialise.
std::map<std::string, std::unique_ptr<ClassInfo>>& registry() {
    static std::map<std::string, std::unique_ptr<ClassInfo>> classes;
    return classes;
}
}  // namespace

const FieldInfo* ClassInfo::field(const std::string& name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &it->second;
}

const OperationInfo* ClassInfo::operation(const std::string& name) const {
    auto it = operations_.find(name);
    return it == operations_.end() ? nullptr : &it->second;
}

std::vector<std::string> ClassInfo::fieldNames() const {
    std::vector<std::string> names;
    for (auto& [n, f] : fields_) names.push_back(n);
    return names;
}

std::vector<std::string> ClassInfo::operationNames() const {
    std::vector<std::string> names;
    for (auto& [n, op] : operations_) names.push_back(n);
    return names;
}

const ClassInfo* ClassInfo::find(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second.get();
}

std::vector<std::string> ClassInfo::names() {
    std::vector<std::string> all;
    for (auto& [name, info] : registry()) all.push_back(name);
    return all;
}

const ClassInfo& ClassInfo::add(std::unique_ptr<ClassInfo> info) {
    auto& slot = registry()[info->name()];
    // The first description under a name stays; a later one is dropped and the caller gets the
    // first.
    if (!slot) slot = std::move(info);
    return *slot;
}

namespace reflect {

Json wordToJson(const std::string& word) {
    JsonReadFailure failure;
    if (auto j = readJson(word, "the word", failure)) return std::move(*j);
    // Not JSON at all is plain text; JSON too deep or too large is refused.
    if (!failure.syntax) throw ReflectError(failure.message);
    // So 12 becomes a number, and a bare Lane1 a JSON string.
    return word;
}

Json objectToJson(const Object* o) {
    if (!o) return Json();
    return o->path();
}

Object* objectFromJson(const Json& j, const ObjectResolver& r) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) throw ReflectError(sdk::rejected(j, "an object path"));
    return r(j.get<std::string>());
}

}  // namespace reflect
}  // namespace busrun
