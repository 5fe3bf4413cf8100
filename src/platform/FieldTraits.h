/*
 * Maps a C++ field type, at compile time, to three static functions: a type name for messages, a
 * writer to JSON and a reader from it. Numbers and arrays of numbers go through the helpers in
 * fields, while clips, templates and references are looked up through the RefContext passed in.
 * Lists build on the traits of their element type, so a type that has traits can in general be
 * used in a list as well.
 */
#pragma once
// Conversions between component field types and the JSON values of scene
// data and the automation protocol. fromJson returns "" on success, else a
// message saying what was expected.
#include "platform/AudioClip.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/RefContext.h"
#include "platform/Template.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace roadside {

// Declarations are enough for the pointers here. The casts in the component traits are compiled
// only when a field uses them, and there Component and the field's class must be complete.
class Component;
class GameObject;

namespace fields {
// Object path of a reference for display ("" for none).
std::string pathOf(const GameObject* o);
std::string pathOf(const Component* c);
// Resolves "path" or "path#Class" to the first component on that object that
// passes `accept`; sets `error` when nothing matches.
Component* resolveComponent(const nlohmann::json& j, const RefContext& refs, bool (*accept)(Component*),
                            std::string& error);
// Reads n floats into `out` (a scratch array: on an error part of it may
// be written).
std::string expectNumberArray(const nlohmann::json& j, std::size_t n, float* out);
// A JSON number as the floating type T: "" and `out` set, or why it cannot
// be held (not finite, or beyond T's range) with `out` left as it was.
// Values that round to T's largest finite value are taken as it.
template <class T> std::string toFloating(const nlohmann::json& j, T& out);
} // namespace fields

// Declared without a body, so a field of an unsupported type fails to compile. Enable lets a
// specialisation cover a family of types through enable_if.
template <class T, class Enable = void> struct FieldTraits;

// Whole numbers. bool counts as integral in C++, so it is left out here and has its own traits
// below.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const char* typeName() { return sizeof(T) == 8 ? "int64" : "int32"; }
    static nlohmann::json toJson(T v) { return v; }
    static std::string fromJson(const nlohmann::json& j, T& out, const RefContext&) {
        // True for signed and unsigned JSON integers but not for a number written with a decimal
        // point, so 5 is taken and 5.0 is refused.
        if (j.is_number_integer()) {
            // The parser stores non-negative integers as unsigned. Comparing them as such keeps
            // values above the int64 maximum from wrapping to negative ones: for an int32 field
            // 2147483647 passes and 2147483648 is refused.
            if (j.is_number_unsigned()) {
                auto u = j.get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return outOfRange();
                out = static_cast<T>(u);
                return "";
            }
            auto v = j.get<std::int64_t>();
            // Both limits are compared in 64 bits before the cast narrows the value, so
            // -2147483649 is refused for an int32 and does not wrap.
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                return outOfRange();
            out = static_cast<T>(v);
            return "";
        }
        return std::string("expected an integer (") + typeName() + ")";
    }
    // Names the type and its limits, for example "integer out of range for int32
    // (-2147483648..2147483647)".
    static std::string outOfRange() {
        return "integer out of range for " + std::string(typeName()) + " (" +
               std::to_string(std::numeric_limits<T>::min()) + ".." +
               std::to_string(std::numeric_limits<T>::max()) + ")";
    }
};

// Floats and doubles. JSON integers are accepted too, so 3 is read as 3.0.
template <class T> struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const char* typeName() { return sizeof(T) == 4 ? "float" : "double"; }
    // A float is widened to a double in the JSON value, so 0.1f may print with more digits but
    // reads back as the same float.
    static nlohmann::json toJson(T v) { return v; }
    static std::string fromJson(const nlohmann::json& j, T& out, const RefContext&) {
        return fields::toFloating(j, out);
    }
};

// Strict: the numbers 0 and 1 are refused, as are strings.
template <> struct FieldTraits<bool> {
    static const char* typeName() { return "bool"; }
    static nlohmann::json toJson(bool v) { return v; }
    static std::string fromJson(const nlohmann::json& j, bool& out, const RefContext&) {
        if (!j.is_boolean()) return "expected true or false";
        out = j.get<bool>();
        return "";
    }
};

// Takes JSON strings only, with no conversion from numbers; an empty string is a valid value.
template <> struct FieldTraits<std::string> {
    static const char* typeName() { return "string"; }
    static nlohmann::json toJson(const std::string& v) { return v; }
    static std::string fromJson(const nlohmann::json& j, std::string& out, const RefContext&) {
        if (!j.is_string()) return "expected a string";
        out = j.get<std::string>();
        return "";
    }
};

template <> struct FieldTraits<Vec2> {
    static const char* typeName() { return "vec2"; }
    // Braces around plain numbers build a JSON array, here [x, y], the form fromJson reads.
    static nlohmann::json toJson(Vec2 v) { return {v.x, v.y}; }
    static std::string fromJson(const nlohmann::json& j, Vec2& out, const RefContext&) {
        float a[2];
        auto e = fields::expectNumberArray(j, 2, a);
        // The scratch array is copied only on success, so a bad second entry does not leave out
        // with a new x and an old y.
        if (e.empty()) out = {a[0], a[1]};
        return e;
    }
};

// Needs exactly three numbers; an array of two is an error and does not get a default z.
template <> struct FieldTraits<Vec3> {
    static const char* typeName() { return "vec3"; }
    static nlohmann::json toJson(Vec3 v) { return {v.x, v.y, v.z}; }
    static std::string fromJson(const nlohmann::json& j, Vec3& out, const RefContext&) {
        float a[3];
        auto e = fields::expectNumberArray(j, 3, a);
        if (e.empty()) out = {a[0], a[1], a[2]};
        return e;
    }
};

// The order is r, g, b, a, and the alpha must be given. Values are checked for being finite
// floats, not for lying between 0 and 1.
template <> struct FieldTraits<Color> {
    static const char* typeName() { return "color"; }
    static nlohmann::json toJson(Color v) { return {v.r, v.g, v.b, v.a}; }
    static std::string fromJson(const nlohmann::json& j, Color& out, const RefContext&) {
        float a[4];
        auto e = fields::expectNumberArray(j, 4, a);
        if (e.empty()) out = {a[0], a[1], a[2], a[3]};
        return e;
    }
};

// The order is x, y, w, h: the last two are a size, not the opposite corner.
template <> struct FieldTraits<Rect> {
    static const char* typeName() { return "rect"; }
    static nlohmann::json toJson(Rect v) { return {v.x, v.y, v.w, v.h}; }
    static std::string fromJson(const nlohmann::json& j, Rect& out, const RefContext&) {
        float a[4];
        auto e = fields::expectNumberArray(j, 4, a);
        if (e.empty()) out = {a[0], a[1], a[2], a[3]};
        return e;
    }
};

template <> struct FieldTraits<AudioClip> {
    static const char* typeName() { return "clip"; }
    // Only the name is written; the length comes back from the clip that the RefContext finds
    // under it.
    static nlohmann::json toJson(const AudioClip& v) { return v.name; }
    static std::string fromJson(const nlohmann::json& j, AudioClip& out, const RefContext& refs) {
        if (j.is_null()) {
            // Null clears the field to a clip without a name, for which empty() is true.
            out = {};
            return "";
        }
        if (!j.is_string()) return "expected a clip name";
        auto c = refs.clip(j.get<std::string>());
        if (!c) return "unknown clip '" + j.get<std::string>() + "'";
        // The whole clip is copied, length included, so the field does not depend on the looked-up
        // one afterwards.
        out = *c;
        return "";
    }
};

// The field is a bare pointer and does not keep its template alive, so the template has to outlive
// the component that holds it.
template <> struct FieldTraits<const Template*> {
    static const char* typeName() { return "template"; }
    static nlohmann::json toJson(const Template* v) { return v ? nlohmann::json(v->name) : nlohmann::json(); }
    static std::string fromJson(const nlohmann::json& j, const Template*& out, const RefContext& refs) {
        if (j.is_null()) {
            out = nullptr;
            return "";
        }
        if (!j.is_string()) return "expected a template name";
        // Assigned before the test, so an unknown name returns an error with out already null.
        out = refs.templ(j.get<std::string>());
        return out ? "" : "unknown template '" + j.get<std::string>() + "'";
    }
};

// Object references: a path, or null for none (and for a target that has
// been destroyed since).
template <> struct FieldTraits<ObjectRef<GameObject>> {
    static const char* typeName() { return "object"; }
    static nlohmann::json toJson(const ObjectRef<GameObject>& v) {
        const GameObject* o = v.get();
        return o ? nlohmann::json(fields::pathOf(o)) : nlohmann::json();
    }
    static std::string fromJson(const nlohmann::json& j, ObjectRef<GameObject>& out, const RefContext& refs) {
        if (j.is_null()) {
            out = nullptr;
            return "";
        }
        if (!j.is_string()) return "expected an object path";
        GameObject* o = refs.object(j.get<std::string>());
        if (!o) return "unknown object '" + j.get<std::string>() + "'";
        // Reached only with an object that was found; an unknown path returns above and keeps the
        // old reference.
        out = o;
        return "";
    }
};

// References to components of a given class: "path" or "path#Class"; null
// for none and for a component whose object has been destroyed.
template <class T> struct FieldTraits<ObjectRef<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    // The same word for every component class; the class itself shows up in the "path#Class"
    // value.
    static const char* typeName() { return "component"; }
    static nlohmann::json toJson(const ObjectRef<T>& v) {
        const T* c = v.get();
        return c ? nlohmann::json(fields::pathOf(static_cast<const Component*>(c))) : nlohmann::json();
    }
    static std::string fromJson(const nlohmann::json& j, ObjectRef<T>& out, const RefContext& refs) {
        if (j.is_null()) {
            out = nullptr;
            return "";
        }
        std::string error;
        Component* c = fields::resolveComponent(
            j, refs, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; }, error);
        if (!c) return error;
        // Cannot give null here, as the same cast already succeeded in the accept test.
        out = dynamic_cast<T*>(c);
        return "";
    }
};

template <class T> struct FieldTraits<std::vector<T>> {
    static std::string typeNameStr() { return std::string("list of ") + FieldTraits<T>::typeName(); }
    static const char* typeName() {
        // The static string is built once per element type and owns the characters that the
        // returned pointer refers to, for example "list of int32".
        static const std::string n = typeNameStr();
        return n.c_str();
    }
    static nlohmann::json toJson(const std::vector<T>& v) {
        // Starting from an explicit array makes an empty list come out as [] and not as null.
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v)
            a.push_back(FieldTraits<T>::toJson(e));
        return a;
    }
    static std::string fromJson(const nlohmann::json& j, std::vector<T>& out, const RefContext& refs) {
        if (!j.is_array()) return std::string("expected a ") + typeName();
        // Read into a temporary list, so one bad entry leaves the field's old list whole.
        std::vector<T> tmp(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            // The entry is bound as a plain T&, which rules out std::vector<bool>, whose elements
            // are proxies. Null is a valid entry where the element type takes it, so a list of
            // templates can hold null pointers, as generator checks for.
            auto err = FieldTraits<T>::fromJson(j[i], tmp[i], refs);
            // For a list of strings, ["a", 5] gives "entry 1: expected a string". In nested lists
            // the prefixes add up from the outside in.
            if (!err.empty()) return "entry " + std::to_string(i) + ": " + err;
        }
        out = std::move(tmp);
        return "";
    }
};

} // namespace roadside
