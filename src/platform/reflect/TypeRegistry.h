// The registry of reflected types: components, data assets and plain records by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/reflect/TypeInfo.h"

namespace deadeye {

class TypeRegistry {
public:
    // Adds T under name; called once per type from a static initialiser (DEADEYE_REGISTER).
    // Its fields and methods are filled in when the type is first looked up.
    template <class T>
    static bool Register(const char* name);

    template <class T>
    static const TypeInfo* Find() { return Find(std::type_index(typeid(T))); }
    static const TypeInfo* Find(std::type_index type);
    static const TypeInfo* Find(const std::string& name);
    static std::vector<const TypeInfo*> All();
    // How many types have been added so far; records keep what they looked up at a count.
    static std::uint64_t Registrations();

    // Adds a type by its name and C++ type; fill completes its record on first look-up. A second
    // type of the same name is a programming error.
    static void Add(const char* name, std::type_index type, void (*fill)(TypeInfo&));
};

}  // namespace deadeye
