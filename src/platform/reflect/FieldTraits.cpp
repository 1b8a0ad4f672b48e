// The non-template parts of field reading.
#include "platform/reflect/FieldTraits.h"

namespace deadeye {

namespace detail {

// Does the field reading that needs no template: number arrays, the choice of object for a
// reference, quaternions, and the walk over a record's members. LoadFields looks up each JSON key
// in the type's field list and hands the member to that field's load. A bad member is reported to
// the LoadContext and the loop goes on, so one load can collect several errors.
std::string KindOf(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::number_float: return "a number";
        default: return value.is_number() ? "a whole number" : "something else";
    }
}

// Stops at the first bad element with out already written up to it, so callers pass a scratch
// array and use it only on true.
bool ReadFloats(const nlohmann::json& value, float* out, std::size_t count, LoadContext& context) {
    if (!value.is_array() || value.size() != count) {
        context.Error("expected an array of " + std::to_string(count) + " numbers, found " + KindOf(value));
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) {
            LoadContext::Scope scope(context, i);
            context.Error("expected a number, found " + KindOf(value[i]));
            return false;
        }
        // Checked as a double first, because converting a number beyond float's range, such as
        // 1e39, is undefined.
        if (!FitsIn<float>(value[i].get<double>())) {
            LoadContext::Scope scope(context, i);
            context.Error(OutOfRange<float>(value[i]));
            return false;
        }
        out[i] = value[i].get<float>();
    }
    return true;
}

Object* PickFromGameObject(GameObject* target, const TypeInfo* wanted, bool wantsGameObject, bool wantsTransform,
                           const std::string& componentName, std::string& error) {
    // A component name wins even when the field wants the game object itself; the caller's cast
    // then decides whether the result fits the field.
    if (!componentName.empty()) {
        const TypeInfo* named = TypeRegistry::Find(componentName);
        if (named == nullptr) {
            error = "unknown component type \"" + componentName + "\"";
            return nullptr;
        }
        Component* found = target->GetComponent(*named);
        if (found == nullptr) error = "\"" + target->name() + "\" has no " + componentName;
        return found;
    }
    if (wantsGameObject) return target;
    if (wantsTransform) return target->transform();
    if (wanted == nullptr) {
        error = "the field's type is not registered";
        return nullptr;
    }
    Component* found = target->GetComponent(*wanted);
    if (found == nullptr) error = "\"" + target->name() + "\" has no " + wanted->name;
    return found;
}

}  // namespace detail

void FieldTraits<Quaternion>::Load(Quaternion& field, const nlohmann::json& value, LoadContext& context) {
    float parts[4] = {0, 0, 0, 1};
    if (value.is_array() && value.size() == 3) {
        if (detail::ReadFloats(value, parts, 3, context)) field = Quat::Euler(parts[0], parts[1], parts[2]);
    } else if (detail::ReadFloats(value, parts, 4, context)) {
        // The constructor takes w first, while the JSON has it last. Normalising turns 0, 0, 0, 2
        // into the identity rotation.
        field = glm::normalize(Quaternion(parts[3], parts[0], parts[1], parts[2]));
    }
}

nlohmann::json FieldTraits<Quaternion>::Save(const Quaternion& field) {
    Vector3 euler = Quat::EulerAngles(field);
    return nlohmann::json::array({euler.x, euler.y, euler.z});
}

void LoadFields(const TypeInfo& type, void* self, const nlohmann::json& value, LoadContext& context) {
    if (!value.is_object()) return context.Error("expected an object of fields, found " + detail::KindOf(value));
    // Fields the object leaves out are not touched and keep the value they had.
    for (const auto& [key, member] : value.items()) {
        LoadContext::Scope scope(context, key);
        const FieldInfo* field = type.FindField(key);
        if (field == nullptr) {
            context.Error("unknown field \"" + key + "\"" + (type.name.empty() ? "" : " of " + type.name));
            continue;
        }
        field->load(self, member, context);
    }
}

}  // namespace deadeye
