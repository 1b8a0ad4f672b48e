// Storage of the reflected types, filled by static initialisers before main.
#include "platform/reflect/TypeRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <unordered_map>

namespace deadeye {

namespace {
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::map<std::string, TypeInfo*> byName;
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
}  // namespace

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> type) {
    Registry& registry = TheRegistry();
    if (registry.byName.count(type->name) != 0) {
        std::fprintf(stderr, "type \"%s\" is registered twice\n", type->name.c_str());
        std::abort();
    }
    TypeInfo& added = *type;
    registry.byType[type->cppType] = &added;
    registry.byName[type->name] = &added;
    registry.types.push_back(std::move(type));
    return added;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& byType = TheRegistry().byType;
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto& byName = TheRegistry().byName;
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& type : TheRegistry().types) all.push_back(type.get());
    return all;
}

}  // namespace deadeye
