#pragma once
// What the runtime knows of a component class by name: its fields and its
// public operations. The scenario runner reads and writes fields and calls
// operations through it, buttons bind to operations by name, and delayed
// calls can name an operation.
//
// A class lists itself in a static describe() function:
//
//   class GameManagerU : public Behaviour<GameManagerU> {
//   public:
//       static constexpr const char* kClassName = "GameManagerU";
//       static void describe(Describe<GameManagerU>& d) {
//           d.field("isGamePlay", &GameManagerU::isGamePlay)
//            .operation("OnClickHome", &GameManagerU::OnClickHome);
//       }
//   };
//
// and makes itself known by name at the end of its .cpp (see
// BUSRUN_REGISTER_CLASS below).

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/sdk/SettingReaders.h"

namespace busrun {

using Json = nlohmann::json;

// A field or argument value that does not fit, or a path that names nothing.
struct ReflectError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns an object path into the object it names; throws ReflectError when
// nothing matches.
using ObjectResolver = std::function<Object*(const std::string& path)>;

struct FieldInfo {
    bool isStatic = false;
    bool writable = true;
    std::function<Json(const Component*)> get;
    std::function<void(Component*, const Json&, const ObjectResolver&)> set;
};

struct OperationInfo {
    bool isStatic = false;
    std::size_t arity = 0;
    // Arguments arrive as script words; the result is null for void.
    std::function<Json(Component*, const std::vector<std::string>&, const ObjectResolver&)> call;
};

class ClassInfo {
public:
    explicit ClassInfo(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const FieldInfo* field(const std::string& name) const;
    const OperationInfo* operation(const std::string& name) const;
    std::vector<std::string> fieldNames() const;
    std::vector<std::string> operationNames() const;

    void addField(const std::string& name, FieldInfo f) { fields_[name] = std::move(f); }
    void addOperation(const std::string& name, OperationInfo op) { operations_[name] = std::move(op); }

    // Every class described so far, by name.
    static const ClassInfo* find(const std::string& name);
    static const ClassInfo& add(std::unique_ptr<ClassInfo> info);
    static std::vector<std::string> names();

private:
    std::string name_;
    std::map<std::string, FieldInfo> fields_;
    std::map<std::string, OperationInfo> operations_;
};

namespace reflect {

template <class T>
struct Convert;

template <class T>
Json toJson(const T& v) { return Convert<T>::toJson(v); }
template <class T>
T fromJson(const Json& j, const ObjectResolver& r) { return Convert<T>::fromJson(j, r); }

// A script word: a JSON value where it parses as one, else plain text.
Json wordToJson(const std::string& word);

template <class T>
T fromWord(const std::string& word, const ObjectResolver& r) {
    if constexpr (std::is_same_v<T, std::string>) {
        const Json j = wordToJson(word);
        return j.is_string() ? j.get<std::string>() : word;
    } else {
        return fromJson<T>(wordToJson(word), r);
    }
}

template <class T>
requires std::is_arithmetic_v<T>
struct Convert<T> {
    static Json toJson(T v) { return v; }
    static T fromJson(const Json& j, const ObjectResolver&) {
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean()) return j.get<bool>();
            if (j.is_number_integer()) return j.get<long long>() != 0;
            throw ReflectError(sdk::rejected(j, "true or false"));
        } else if constexpr (std::is_integral_v<T>) {
            if (j.is_number_unsigned()) {
                const auto v = j.get<unsigned long long>();
                if (v <= static_cast<unsigned long long>(std::numeric_limits<T>::max())) return static_cast<T>(v);
            } else if (j.is_number_integer()) {
                const auto v = j.get<long long>();
                if (std::in_range<T>(v)) return static_cast<T>(v);
            } else if (j.is_number_float()) {
                if (const std::optional<T> v = exactly<T>(j.get<double>())) return *v;
            }
            if (j.is_number()) throw ReflectError(sdk::rejected(j, "a whole number from " + std::to_string(std::numeric_limits<T>::lowest()) +
                                                                       " to " + std::to_string(std::numeric_limits<T>::max())));
            throw ReflectError(sdk::rejected(j, "a whole number"));
        } else {
            if (j.is_number() && std::abs(j.get<double>()) <= static_cast<double>(std::numeric_limits<T>::max()))
                return static_cast<T>(j.get<double>());
            if (j.is_number()) throw ReflectError(sdk::rejected(j, "a number that fits"));
            throw ReflectError(sdk::rejected(j, "a number"));
        }
    }
};

template <class T>
requires std::is_enum_v<T>
struct Convert<T> {
    using U = std::underlying_type_t<T>;
    static Json toJson(T v) { return static_cast<U>(v); }
    static T fromJson(const Json& j, const ObjectResolver& r) { return static_cast<T>(Convert<U>::fromJson(j, r)); }
};

template <>
struct Convert<Json> {
    static Json toJson(const Json& v) { return v; }
    static Json fromJson(const Json& j, const ObjectResolver&) { return j; }
};

template <>
struct Convert<std::string> {
    static Json toJson(const std::string& v) { return v; }
    static std::string fromJson(const Json& j, const ObjectResolver&) {
        if (!j.is_string()) throw ReflectError(sdk::rejected(j, "a text"));
        return j.get<std::string>();
    }
};

template <>
struct Convert<Vec3> {
    static Json toJson(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
    static Vec3 fromJson(const Json& j, const ObjectResolver&) {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
            throw ReflectError(sdk::rejected(j, "[x, y, z]"));
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }
};

template <>
struct Convert<Color> {
    static Json toJson(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static Color fromJson(const Json& j, const ObjectResolver&) {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw ReflectError(sdk::rejected(j, "[r, g, b, a]"));
        for (auto& e : j)
            if (!e.is_number()) throw ReflectError(sdk::rejected(j, "[r, g, b, a]"));
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    }
};

Json objectToJson(const Object* o);
Object* objectFromJson(const Json& j, const ObjectResolver& r);

template <>
struct Convert<Object*> {
    static Json toJson(const Object* o) { return objectToJson(o); }
    static Object* fromJson(const Json& j, const ObjectResolver& r) { return objectFromJson(j, r); }
};

template <class T>
struct Convert<Ref<T>> {
    static Json toJson(const Ref<T>& ref) {
        if constexpr (std::is_same_v<T, Object>) return objectToJson(ref.get());
        else return ref ? objectToJson(&ref->object()) : Json();
    }
    static Ref<T> fromJson(const Json& j, const ObjectResolver& r) {
        Object* o = objectFromJson(j, r);
        if constexpr (std::is_same_v<T, Object>) {
            return Ref<Object>(o);
        } else {
            if (!o) return {};
            T* c = o->get<T>();
            if (!c) throw ReflectError("object " + o->path() + " has no component of the expected class");
            return Ref<T>(c);
        }
    }
};

template <class T>
struct Convert<std::vector<T>> {
    static Json toJson(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(Convert<T>::toJson(e));
        return a;
    }
    static std::vector<T> fromJson(const Json& j, const ObjectResolver& r) {
        if (!j.is_array()) throw ReflectError(sdk::rejected(j, "a list"));
        std::vector<T> v;
        for (const auto& e : j) v.push_back(Convert<T>::fromJson(e, r));
        return v;
    }
};

template <class T>
struct Convert<std::map<std::string, T>> {
    static Json toJson(const std::map<std::string, T>& m) {
        Json o = Json::object();
        for (const auto& [k, v] : m) o[k] = Convert<T>::toJson(v);
        return o;
    }
    static std::map<std::string, T> fromJson(const Json& j, const ObjectResolver& r) {
        if (!j.is_object()) throw ReflectError(sdk::rejected(j, "an object"));
        std::map<std::string, T> m;
        for (const auto& [k, v] : j.items()) m[k] = Convert<T>::fromJson(v, r);
        return m;
    }
};

template <class... A, std::size_t... I>
std::tuple<std::decay_t<A>...> wordsToArgs(const std::vector<std::string>& words, const ObjectResolver& r,
                                           std::index_sequence<I...>) {
    return {fromWord<std::decay_t<A>>(words[I], r)...};
}

template <class... A>
void checkArity(const std::vector<std::string>& words) {
    if (words.size() != sizeof...(A))
        throw ReflectError("expected " + std::to_string(sizeof...(A)) + " argument(s), got " +
                           std::to_string(words.size()));
}

template <class R, class F>
Json callAndWrap(F&& f) {
    if constexpr (std::is_void_v<R>) {
        f();
        return Json();
    } else {
        return Convert<std::decay_t<R>>::toJson(f());
    }
}

}  // namespace reflect

template <class T>
class Describe {
public:
    explicit Describe(ClassInfo& info) : info_(info) {}

    template <class V>
    Describe& field(const std::string& name, V T::*member) {
        FieldInfo f;
        f.get = [member](const Component* c) { return reflect::toJson(static_cast<const T*>(c)->*member); };
        f.set = [member](Component* c, const Json& j, const ObjectResolver& r) {
            static_cast<T*>(c)->*member = reflect::fromJson<V>(j, r);
            c->fieldWritten();
        };
        info_.addField(name, std::move(f));
        return *this;
    }

    // A field shared by every instance of the class.
    template <class V>
    Describe& field(const std::string& name, V* shared) {
        FieldInfo f;
        f.isStatic = true;
        f.get = [shared](const Component*) { return reflect::toJson(*shared); };
        f.set = [shared](Component*, const Json& j, const ObjectResolver& r) { *shared = reflect::fromJson<V>(j, r); };
        info_.addField(name, std::move(f));
        return *this;
    }

    // A read-only value computed by a const member function.
    template <class R>
    Describe& property(const std::string& name, R (T::*getter)() const) {
        FieldInfo f;
        f.writable = false;
        f.get = [getter](const Component* c) { return reflect::toJson((static_cast<const T*>(c)->*getter)()); };
        info_.addField(name, std::move(f));
        return *this;
    }

    template <class R, class... A>
    Describe& operation(const std::string& name, R (T::*fn)(A...)) {
        OperationInfo op;
        op.arity = sizeof...(A);
        op.call = [fn](Component* c, const std::vector<std::string>& words, const ObjectResolver& r) {
            reflect::checkArity<A...>(words);
            auto args = reflect::wordsToArgs<A...>(words, r, std::index_sequence_for<A...>{});
            return reflect::callAndWrap<R>([&] { return std::apply([&](auto&... a) { return (static_cast<T*>(c)->*fn)(a...); }, args); });
        };
        info_.addOperation(name, std::move(op));
        return *this;
    }

    template <class R, class... A>
    Describe& operation(const std::string& name, R (T::*fn)(A...) const) {
        OperationInfo op;
        op.arity = sizeof...(A);
        op.call = [fn](Component* c, const std::vector<std::string>& words, const ObjectResolver& r) {
            reflect::checkArity<A...>(words);
            auto args = reflect::wordsToArgs<A...>(words, r, std::index_sequence_for<A...>{});
            return reflect::callAndWrap<R>([&] { return std::apply([&](auto&... a) { return (static_cast<const T*>(c)->*fn)(a...); }, args); });
        };
        info_.addOperation(name, std::move(op));
        return *this;
    }

private:
    ClassInfo& info_;
};

// The class description of T, made on first use and kept for the run.
template <class T>
const ClassInfo& classInfoOf() {
    static const ClassInfo& info = [] () -> const ClassInfo& {
        auto made = std::make_unique<ClassInfo>(T::kClassName);
        Describe<T> d(*made);
        T::describe(d);
        return ClassInfo::add(std::move(made));
    }();
    return info;
}

// Describes T as the program starts, so that it is known by name before any
// scene holds one. A class's own .cpp ends with
//
//   BUSRUN_REGISTER_CLASS(GameManagerU)
//
// The libraries that hold classes are linked whole, or the linker would
// leave out a file that nothing else calls, and its class with it.
template <class T>
struct ClassRegistration {
    ClassRegistration() { classInfoOf<T>(); }
};

#define BUSRUN_REGISTER_CLASS(T) \
    namespace busrun { namespace { const ClassRegistration<T> registrationOf##T; } }

// Base of every component class: ties the class to its description and
// tells the main loop which per-step calls the class overrides. A family of
// components that share an abstract base of their own names it as Base
// (which derives from Component).
template <class T, class Base = Component>
class Behaviour : public Base {
public:
    const ClassInfo& info() const override { return classInfoOf<T>(); }
    unsigned framePhases() const override {
        unsigned phases = 0;
        if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) phases |= Component::kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) phases |= Component::kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) phases |= Component::kLateUpdate;
        return phases;
    }
};

}  // namespace busrun
