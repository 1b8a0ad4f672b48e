// What the registry knows of one reflected type: its name, base, fields and callable methods.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/reflect/MethodArgument.h"

namespace deadeye {

class Object;
class LoadContext;
class CloneMap;

// Accessors take the address of the object seen as the type that declared the field.
struct FieldInfo {
    std::string name;
    std::function<void(void* self, const nlohmann::json& value, LoadContext& context)> load;
    std::function<void(void* self, const void* source, const CloneMap& map)> copy;
    std::function<nlohmann::json(const void* self)> save;
};

struct MethodInfo {
    std::string name;
    bool takesArgument = false;
    std::function<void(void* self, const MethodArgument& argument)> call;
};

class TypeInfo {
public:
    enum class Kind { Component, Asset, Struct };

    std::string name;
    Kind kind = Kind::Struct;
    std::type_index cppType = typeid(void);
    std::uint32_t hooks = 0;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Creates an instance (components and assets); null for plain structs.
    std::function<std::unique_ptr<Object>()> create;
    // Address of an object's subobject of this type, or null when the object is not one.
    std::function<void*(Object*)> cast;
    std::type_index baseType = typeid(void);

    // The base type's record. Registration order is not fixed, so it is looked up on use, or
    // kept by Complete() for as long as no type is registered after it.
    const TypeInfo* base() const;
    // Searches this type, then its bases.
    const FieldInfo* FindField(const std::string& fieldName, const TypeInfo** owner = nullptr) const;
    const MethodInfo* FindMethod(const std::string& methodName, const TypeInfo** owner = nullptr) const;
    bool IsA(const TypeInfo& other) const;

    // Keeps the base's record, which walks up the chain (field look-ups, copies) would
    // otherwise look up by C++ type at each step.
    void Complete();

private:
    const TypeInfo* completedBase_ = nullptr;
    std::uint64_t completedAt_ = 0;  // the registry's count of types then; 0 before Complete
};

}  // namespace deadeye
