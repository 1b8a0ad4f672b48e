// Base-chain lookups of reflected types.
#include "platform/reflect/TypeInfo.h"

#include "platform/reflect/TypeRegistry.h"

namespace deadeye {

const TypeInfo* TypeInfo::base() const {
    // The kept pointer, null included, counts while no type has been added since. If the count
    // moved from 10 to 11, the base may be the new one and is looked up again.
    if (completedAt_ != 0 && completedAt_ == TypeRegistry::Registrations()) return completedBase_;
    return baseType == typeid(void) ? nullptr : TypeRegistry::Find(baseType);
}

void TypeInfo::Complete() {
    // Zero makes base() do a real look-up instead of returning the pointer kept earlier.
    completedAt_ = 0;
    completedBase_ = base();
    completedAt_ = TypeRegistry::Registrations();
}

const FieldInfo* TypeInfo::FindField(const std::string& fieldName, const TypeInfo** owner) const {
    // The nearest declaration wins, so a derived field hides a base's of the same name. owner
    // tells whose cast yields the address the accessors need.
    for (const TypeInfo* type = this; type != nullptr; type = type->base())
        for (const FieldInfo& field : type->fields)
            if (field.name == fieldName) {
                if (owner) *owner = type;
                return &field;
            }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& methodName, const TypeInfo** owner) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base())
        for (const MethodInfo& method : type->methods)
            if (method.name == methodName) {
                if (owner) *owner = type;
                return &method;
            }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base())
        if (type == &other) return true;
    return false;
}

}  // namespace deadeye
