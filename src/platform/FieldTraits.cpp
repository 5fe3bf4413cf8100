/*
 * Holds the parts of the JSON conversions that need no knowledge of the field's class: writing
 * references as paths, finding the component a path names, and reading numbers with range checks.
 * Failures come back as message text, which the callers in the traits pass on, in some cases with
 * an entry number in front.
 */
#include "platform/FieldTraits.h"

#include "platform/GameObject.h"

#include <cmath>
#include <cstdio>

namespace roadside::fields {

std::string pathOf(const GameObject* o) {
    return o ? o->path() : std::string();
}

std::string pathOf(const Component* c) {
    if (!c) return {};
    // The class name is added so that resolveComponent can pick the same class again on an object
    // with several components.
    return c->gameObject().path() + "#" + c->className();
}

Component* resolveComponent(const nlohmann::json& j, const RefContext& refs, bool (*accept)(Component*),
                            std::string& error) {
    if (!j.is_string()) {
        error = "expected a component reference (object path, optionally #Class)";
        return nullptr;
    }
    std::string path = j.get<std::string>();
    std::string cls;
    // Splits at the first '#': "A/B#Image" gives path "A/B" and class "Image". Without one, cls
    // stays empty and the type test alone decides.
    if (auto hash = path.find('#'); hash != std::string::npos) {
        cls = path.substr(hash + 1);
        path.resize(hash);
    }
    GameObject* o = refs.object(path);
    if (!o) {
        error = "unknown object '" + path + "'";
        return nullptr;
    }
    for (auto& c : o->components()) {
        // A named class narrows the search but does not replace the accept test; a component has
        // to pass both.
        if (!cls.empty() && c->className() != cls) continue;
        if (accept(c.get())) return c.get();
    }
    error =
        "object '" + path + "' has no " + (cls.empty() ? std::string("component of the field's type") : cls);
    return nullptr;
}

template <class T> std::string toFloating(const nlohmann::json& j, T& out) {
    if (!j.is_number()) return "expected a number";
    if (j.is_number_float()) {
        const double v = j.get<double>();
        if (!std::isfinite(v)) return "expected a finite number";
        if constexpr (sizeof(T) < sizeof(double)) {
            // Half a unit in the last place above the largest float still
            // rounds to it (it is how that float prints); beyond, it is out.
            constexpr double kMax = std::numeric_limits<T>::max();
            // For a float this is 2^128 - 2^103, halfway between the largest float, 2^128 - 2^104,
            // and the next step up. The halfway value itself would round to infinity, hence the >=
            // below.
            const double limit = kMax + std::ldexp(1.0, std::numeric_limits<T>::max_exponent -
                                                            std::numeric_limits<T>::digits - 1);
            if (std::fabs(v) >= limit) {
                char text[96];
                std::snprintf(text, sizeof text, "%g is out of range for a float (at most %.8g)", v, kMax);
                return text;
            }
            // Values between the largest float and the limit are set to that float with their sign
            // kept, not left to the cast.
            out = std::fabs(v) > kMax ? static_cast<T>(std::copysign(kMax, v)) : static_cast<T>(v);
            return "";
        }
        out = static_cast<T>(v);
        return "";
    }
    // Integers: every 64-bit integer is within a float's range.
    out = j.is_number_unsigned() ? static_cast<T>(j.get<std::uint64_t>())
                                 : static_cast<T>(j.get<std::int64_t>());
    return "";
}
// The template's body is visible only here, so a further floating type needs its own line or it
// will not link.
template std::string toFloating<float>(const nlohmann::json&, float&);
template std::string toFloating<double>(const nlohmann::json&, double&);

std::string expectNumberArray(const nlohmann::json& j, std::size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return "expected an array of " + std::to_string(n) + " numbers";
    // Types are checked for the whole array before anything is written, so only an entry that is
    // not finite or out of range can leave out half filled.
    for (std::size_t i = 0; i < n; ++i)
        if (!j[i].is_number()) return "expected an array of " + std::to_string(n) + " numbers";
    for (std::size_t i = 0; i < n; ++i)
        if (auto e = toFloating(j[i], out[i]); !e.empty()) return "entry " + std::to_string(i) + ": " + e;
    return "";
}

} // namespace roadside::fields
