// Storage of the reflected types, named by static initialisers before main, filled in on use.
#include "platform/reflect/TypeRegistry.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace deadeye {

namespace {
// A registered type. Filling a record runs the type's reflection, which builds its field and
// method tables: a run that never looks a type up (the help, a save tool, a mission without
// it) does not pay for it, and starting the program touches none of that code. A record once
// filled is only read, so a look-up checks one flag before handing it out.
struct Entry {
    std::unique_ptr<TypeInfo> info;
    void (*fill)(TypeInfo&) = nullptr;
    std::atomic<bool> filled{false};
    std::mutex filling;
};

struct Registry {
    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<std::type_index, Entry*> byType;
    // Keyed by views of the records' own names.
    std::map<std::string_view, Entry*, std::less<>> byName;
    std::atomic<std::uint64_t> added{0};
};

// Never destroyed: the records outlive every static that may look a type up while the
// program exits, and the exit does not spend time freeing them.
Registry& TheRegistry() {
    static Registry& registry = *new Registry;
    return registry;
}

const TypeInfo* Filled(Entry* entry) {
    if (entry == nullptr) return nullptr;
    if (!entry->filled.load(std::memory_order_acquire)) {
        const std::lock_guard lock(entry->filling);
        if (!entry->filled.load(std::memory_order_relaxed)) {
            entry->fill(*entry->info);
            entry->info->Complete();
            entry->filled.store(true, std::memory_order_release);
        }
    }
    return entry->info.get();
}
}  // namespace

void TypeRegistry::Add(const char* name, std::type_index type, void (*fill)(TypeInfo&)) {
    Registry& registry = TheRegistry();
    if (registry.byName.count(std::string_view(name)) != 0) {
        std::fprintf(stderr, "type \"%s\" is registered twice\n", name);
        std::abort();
    }
    auto entry = std::make_unique<Entry>();
    entry->info = std::make_unique<TypeInfo>();
    entry->info->name = name;
    entry->info->cppType = type;
    entry->fill = fill;
    registry.byType[type] = entry.get();
    registry.byName.emplace(entry->info->name, entry.get());
    registry.entries.push_back(std::move(entry));
    registry.added.fetch_add(1, std::memory_order_release);
}

std::uint64_t TypeRegistry::Registrations() { return TheRegistry().added.load(std::memory_order_acquire); }

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& byType = TheRegistry().byType;
    auto it = byType.find(type);
    return Filled(it == byType.end() ? nullptr : it->second);
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto& byName = TheRegistry().byName;
    auto it = byName.find(std::string_view(name));
    return Filled(it == byName.end() ? nullptr : it->second);
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& entry : TheRegistry().entries) all.push_back(Filled(entry.get()));
    return all;
}

}  // namespace deadeye
