// How each kind of designer field reads from JSON, copies into a clone and shows as JSON.
//
// Scalars and enums are numbers (bool also true/false), vectors and colours are arrays,
// a quaternion is three Euler degrees or four x, y, z, w components, a reference is
// {"ref": "Root/Child", "component": "Type"?}, {"template": "name"} or {"asset": "path"},
// a list is an array, a nested record is an object of its fields.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/reflect/CloneMap.h"
#include "platform/reflect/LoadContext.h"
#include "platform/reflect/TypeRegistry.h"

namespace deadeye {

// Gives each kind of designer field three operations: Load from JSON, Copy into a clone and Save
// to JSON. The second template parameter lets one specialisation serve a family of types, and
// lists and records recurse into the traits of their elements and fields. A bad scalar or vector
// leaves the field as it was, while a bad reference leaves it empty. A scene-path reference only
// queues a fixup for LoadContext::RunDeferred, so loaded fields must stay at their addresses until
// that has run. Copy expects a CloneMap that already holds the pairs of the copied tree.
template <class T, class = void>
struct FieldTraits;
template <class T>
class Reflector;
// The field list of a plain record type, built from its Reflect on first use.
template <class T>
const TypeInfo& StructType();
// Reads a JSON object into the fields of one type's list; unknown members are errors.
void LoadFields(const TypeInfo& type, void* self, const nlohmann::json& value, LoadContext& context);

namespace detail {
// A JSON kind name for error messages.
std::string KindOf(const nlohmann::json& value);
bool ReadFloats(const nlohmann::json& value, float* out, std::size_t count, LoadContext& context);

// A whole number that W holds exactly; a fraction, or a number beyond W's range, is nothing.
// Floating-point input counts only when asked for and only within the doubles' exact integers.
template <class W>
std::optional<W> WholeNumberAs(const nlohmann::json& value, bool acceptFloat) {
    // Beyond this limit neighbouring whole numbers share one double, so 9007199254740993 would
    // already have been rounded before it got here.
    constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
    // Unsigned is tested first because is_number_integer is true for both kinds, and a value above
    // the signed 64-bit maximum would turn negative if read as std::int64_t.
    if (value.is_number_unsigned()) {
        const auto whole = value.get<std::uint64_t>();
        // std::in_range compares by value whatever the signs: for std::uint8_t, 255 passes and 300
        // gives nothing.
        if (std::in_range<W>(whole)) return static_cast<W>(whole);
    } else if (value.is_number_integer()) {
        const auto whole = value.get<std::int64_t>();
        if (std::in_range<W>(whole)) return static_cast<W>(whole);
    } else if (acceptFloat && value.is_number_float()) {
        const double number = value.get<double>();
        // The order matters: the cast to std::int64_t is defined only once the size is known to be
        // small. 3.0 gives 3, 3.5 fails the first test and 1e300 the second.
        if (number == std::trunc(number) && std::abs(number) <= kExactIntegers &&
            std::in_range<W>(static_cast<std::int64_t>(number)))
            return static_cast<W>(number);
    }
    return std::nullopt;
}

// Whether a double converts to the floating-point type F without leaving its range.
template <class F>
bool FitsIn(double number) {
    // The same limit holds on both sides of zero, about 3.4e38 for float. Only size is judged:
    // 1e-50 passes for float and becomes zero.
    return std::abs(number) <= static_cast<double>(std::numeric_limits<F>::max());
}

// The error for a number the field's type N cannot hold.
template <class N>
std::string OutOfRange(const nlohmann::json& value) {
    // std::to_string promotes small types to int, so the range of std::int8_t prints as -128 to
    // 127 and not as characters.
    if constexpr (std::is_floating_point_v<N>) return "the number " + value.dump() + " is too large";
    else
        return "the number " + value.dump() + " is out of range (" + std::to_string(std::numeric_limits<N>::lowest()) +
               " to " + std::to_string(std::numeric_limits<N>::max()) + ")";
}

// The object a reference field should hold: the game object itself, its transform, or a
// component of the wanted type (by name when given).
Object* PickFromGameObject(GameObject* target, const TypeInfo* wanted, bool wantsGameObject, bool wantsTransform,
                           const std::string& componentName, std::string& error);
}  // namespace detail

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>> {
    static void Load(T& field, const nlohmann::json& value, LoadContext& context) {
        if constexpr (std::is_same_v<T, bool>) {
            if (value.is_boolean()) field = value.get<bool>();
            else if (value.is_number_integer()) field = value.get<long long>() != 0;
            else context.Error("expected a boolean, found " + detail::KindOf(value));
        } else if constexpr (std::is_enum_v<T>) {
            using Whole = std::underlying_type_t<T>;
            // Floating-point input is refused even when whole, unlike for plain integers. Past
            // this point only the range of the underlying type is checked, so a number that
            // matches no enumerator is still stored.
            if (!value.is_number_integer())
                context.Error("expected an enumeration value (a whole number), found " + detail::KindOf(value));
            else if (auto whole = detail::WholeNumberAs<Whole>(value, false)) field = static_cast<T>(*whole);
            else context.Error(detail::OutOfRange<Whole>(value));
        } else if constexpr (std::is_integral_v<T>) {
            if (!value.is_number()) context.Error("expected a whole number, found " + detail::KindOf(value));
            else if (auto whole = detail::WholeNumberAs<T>(value, true)) field = *whole;
            else if (value.is_number_float() && value.get<double>() != std::trunc(value.get<double>()))
                context.Error("expected a whole number, found " + detail::KindOf(value));
            else context.Error(detail::OutOfRange<T>(value));
        } else {
            if (!value.is_number()) context.Error("expected a number, found " + detail::KindOf(value));
            else if (!detail::FitsIn<T>(value.get<double>())) context.Error(detail::OutOfRange<T>(value));
            else field = static_cast<T>(value.get<double>());
        }
    }
    static void Copy(T& field, const T& source, const CloneMap&) { field = source; }
    static nlohmann::json Save(const T& field) {
        if constexpr (std::is_enum_v<T>) return static_cast<long long>(field);
        else return field;
    }
};

template <>
struct FieldTraits<std::string> {
    static void Load(std::string& field, const nlohmann::json& value, LoadContext& context) {
        if (value.is_string()) field = value.get<std::string>();
        else context.Error("expected a string, found " + detail::KindOf(value));
    }
    static void Copy(std::string& field, const std::string& source, const CloneMap&) { field = source; }
    static nlohmann::json Save(const std::string& field) { return field; }
};

template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_same_v<V, Vector2> || std::is_same_v<V, Vector3> ||
                                       std::is_same_v<V, Vector4> || std::is_same_v<V, Color>>> {
    // Counted from the size, so V must consist of nothing but packed floats; a 12-byte Vector3
    // gives 3. The pointer casts below rely on the same layout.
    static constexpr std::size_t kCount = sizeof(V) / sizeof(float);
    static void Load(V& field, const nlohmann::json& value, LoadContext& context) {
        float parts[kCount];
        for (std::size_t i = 0; i < kCount; ++i) parts[i] = reinterpret_cast<const float*>(&field)[i];
        // A colour may leave out alpha.
        std::size_t given = value.is_array() ? value.size() : 0;
        // Only count parts are written back, so a colour given three numbers keeps the alpha it
        // had: [1, 0, 0] on a colour with alpha 0.5 leaves 0.5.
        std::size_t count = (std::is_same_v<V, Color> && given == 3) ? 3 : kCount;
        // The field is written only after the whole array has been read, so an error in a later
        // element cannot leave it half changed.
        if (detail::ReadFloats(value, parts, count, context))
            for (std::size_t i = 0; i < count; ++i) reinterpret_cast<float*>(&field)[i] = parts[i];
    }
    static void Copy(V& field, const V& source, const CloneMap&) { field = source; }
    static nlohmann::json Save(const V& field) {
        nlohmann::json out = nlohmann::json::array();
        for (std::size_t i = 0; i < kCount; ++i) out.push_back(reinterpret_cast<const float*>(&field)[i]);
        return out;
    }
};

template <>
struct FieldTraits<Quaternion> {
    static void Load(Quaternion& field, const nlohmann::json& value, LoadContext& context);
    static void Copy(Quaternion& field, const Quaternion& source, const CloneMap&) { field = source; }
    static nlohmann::json Save(const Quaternion& field);
};

template <class T>
struct FieldTraits<Ref<T>> {
    // Empties the field first, so null and every failed look-up leave it empty. If several targets
    // are given, "ref" wins over "template" and "template" over "asset". One whose value is not a
    // string is passed over, so {"ref": 5, "asset": "a"} is read as an asset.
    static void Load(Ref<T>& field, const nlohmann::json& value, LoadContext& context) {
        field.reset();
        if (value.is_null()) return;
        if (!value.is_object()) {
            context.Error("expected a reference object or null, found " + detail::KindOf(value));
            return;
        }
        // The members a reference may have, found in one pass; others are ignored.
        const nlohmann::json *componentName = nullptr, *ref = nullptr, *templateName = nullptr, *asset = nullptr;
        for (const auto& [key, member] : value.get_ref<const nlohmann::json::object_t&>()) {
            if (key == "component") componentName = &member;
            else if (key == "ref") ref = &member;
            else if (key == "template") templateName = &member;
            else if (key == "asset") asset = &member;
        }
        // Stays empty when no name is given, which makes PickFromGameObject choose by the field's
        // own type.
        std::string component;
        if (componentName != nullptr) {
            LoadContext::Scope scope(context, "component");
            if (!componentName->is_string())
                return context.Error("expected a component type name, found " + detail::KindOf(*componentName));
            component = componentName->get<std::string>();
        }
        if (ref != nullptr && ref->is_string()) {
            std::string path = ref->get<std::string>();
            // The look-up waits for RunDeferred, since the object at the path may not have been
            // created yet. The lambda refers to field and context, so both must outlive it and the
            // field must not move, whereas path and component are moved in because these locals
            // end with this call. Defer also keeps the current JSON pointer, so a late error still
            // names the right place.
            context.Defer([&field, &context, path = std::move(path), component = std::move(component)] {
                std::string error;
                // A resolver that is not set counts as a failed look-up and ends in the same
                // error; templates and assets follow this pattern too.
                GameObject* target = context.resolvePath ? context.resolvePath(path, error) : nullptr;
                if (target == nullptr) return context.Error(error.empty() ? "no object at \"" + path + "\"" : error);
                Assign(field, target, component, context);
            });
        } else if (templateName != nullptr && templateName->is_string()) {
            std::string error;
            const std::string& name = templateName->get_ref<const std::string&>();
            GameObject* target = context.resolveTemplate ? context.resolveTemplate(name, error) : nullptr;
            if (target == nullptr) return context.Error(error.empty() ? "no template \"" + name + "\"" : error);
            Assign(field, target, component, context);
        } else if (asset != nullptr && asset->is_string()) {
            std::string error;
            const std::string& path = asset->get_ref<const std::string&>();
            Object* found = context.resolveAsset ? context.resolveAsset(path, error) : nullptr;
            if (found == nullptr) return context.Error(error.empty() ? "no asset \"" + path + "\"" : error);
            // A field typed as a base class also accepts assets of classes derived from it.
            T* typed = dynamic_cast<T*>(found);
            if (typed == nullptr) return context.Error("asset \"" + path + "\" is a " + TypeNameOf(found) + ", not the wanted type");
            field = Ref<T>(typed);
        } else {
            context.Error("a reference needs \"ref\", \"template\" or \"asset\" with a string");
        }
    }
    static void Copy(Ref<T>& field, const Ref<T>& source, const CloneMap& map) {
        // Remap gives the copy for an object inside the tree and the object itself for one
        // outside, so outward references stay shared with the source. It deals in plain Object
        // pointers, hence the cast back to T. A null reference stays null.
        field = Ref<T>(dynamic_cast<T*>(map.Remap(source.get())));
    }
    static nlohmann::json Save(const Ref<T>& field) {
        if (!field) return nullptr;
        // The cast selects Object's name even if T declares a name of its own. Just that name is
        // written, with no parent path or component, so it shows the target without pinning it
        // down exactly.
        return nlohmann::json{{"ref", static_cast<const Object*>(field.get())->name()}};
    }

private:
    static std::string TypeNameOf(Object* object);
    static void Assign(Ref<T>& field, GameObject* target, const std::string& component, LoadContext& context) {
        // Only a game object or a component can be picked from a target. Any other T is an asset
        // type, for which "ref" and "template" end in the error below.
        if constexpr (std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject>) {
            std::string error;
            Object* picked = detail::PickFromGameObject(target, TypeRegistry::Find<T>(), std::is_same_v<T, GameObject>,
                                                        std::is_same_v<T, Transform>, component, error);
            // A component chosen by name may be of a type the field cannot hold. The pick then
            // succeeds with error still empty, and the cast catches it, which is why a general
            // message is needed.
            T* typed = dynamic_cast<T*>(picked);
            if (typed == nullptr) return context.Error(error.empty() ? "\"" + target->name() + "\" has no component of the wanted type" : error);
            field = Ref<T>(typed);
        } else {
            context.Error("\"" + target->name() + "\" is an object, the field wants an asset");
        }
    }
};

template <class T>
std::string FieldTraits<Ref<T>>::TypeNameOf(Object* object) {
    // The first match in registry order wins, so a creatable base type listed earlier gives its
    // name for a derived object. Types without a create function are skipped.
    for (const TypeInfo* type : TypeRegistry::All())
        if (type->cast && type->cast(object) && type->create) return type->name;
    return "object";
}

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Load(std::vector<T>& field, const nlohmann::json& value, LoadContext& context) {
        if (!value.is_array()) return context.Error("expected an array, found " + detail::KindOf(value));
        // Elements are held by address in deferred fixups, so size the list once.
        field.clear();
        // After the clear every element starts from its default. Resizing alone would keep old
        // elements, and a record that leaves out a field would then show the value from the former
        // list. A bad element keeps its default and its place, so later indices do not shift.
        field.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            LoadContext::Scope scope(context, i);
            FieldTraits<T>::Load(field[i], value[i], context);
        }
    }
    static void Copy(std::vector<T>& field, const std::vector<T>& source, const CloneMap& map) {
        field.clear();
        field.resize(source.size());
        // Copied one by one instead of assigning the vector, so that references inside the
        // elements go through the map.
        for (std::size_t i = 0; i < source.size(); ++i) FieldTraits<T>::Copy(field[i], source[i], map);
    }
    static nlohmann::json Save(const std::vector<T>& field) {
        nlohmann::json out = nlohmann::json::array();
        for (const T& element : field) out.push_back(FieldTraits<T>::Save(element));
        return out;
    }
};

// Declared but never defined, so such a field fails to compile at once; in the general version
// field[i] would be a temporary proxy that cannot bind to bool&.
template <> struct FieldTraits<std::vector<bool>>;  // not addressable; use std::vector<int>

// A plain record with a static Reflect: an object of its fields.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_class_v<T> && !std::is_base_of_v<Object, T> &&
                                       requires(Reflector<T>& r) { T::Reflect(r); }>> {
    static void Load(T& field, const nlohmann::json& value, LoadContext& context) {
        // The type list and the address must belong to the same T, since LoadFields sees the
        // record only as a void pointer.
        LoadFields(StructType<T>(), &field, value, context);
    }
    static void Copy(T& field, const T& source, const CloneMap& map) {
        // Only fields named in Reflect are copied; other members of the target keep what they had.
        for (const FieldInfo& info : StructType<T>().fields) info.copy(&field, &source, map);
    }
    static nlohmann::json Save(const T& field) {
        nlohmann::json out = nlohmann::json::object();
        // The keys are the names LoadFields looks up, so a saved record has no unknown members
        // when read back.
        for (const FieldInfo& info : StructType<T>().fields) out[info.name] = info.save(&field);
        return out;
    }
};

}  // namespace deadeye
