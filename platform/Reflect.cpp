#include "platform/Reflect.h"

namespace busrun {

namespace {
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
    if (!slot) slot = std::move(info);
    return *slot;
}

namespace reflect {

Json wordToJson(const std::string& word) {
    Json j = Json::parse(word, nullptr, false);
    if (j.is_discarded()) return word;
    return j;
}

Json objectToJson(const Object* o) {
    if (!o) return Json();
    return o->path();
}

Object* objectFromJson(const Json& j, const ObjectResolver& r) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) throw ReflectError("expected an object path, got " + j.dump());
    return r(j.get<std::string>());
}

}  // namespace reflect
}  // namespace busrun
