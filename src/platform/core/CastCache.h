// A dynamic cast that remembers, per concrete type, where the target sits in the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace deadeye {

// Component look-ups cast every component of an object each time they search it, and a
// library dynamic cast compares type names along the whole hierarchy. For one concrete type
// seen through one base subobject, the answer is always the same distance (or none), so it
// is worked out once and kept in a small direct-mapped table per target and source type.
// The key is the concrete type together with where the source pointer sits in the whole
// object, since a class may hold the source base more than once. The table belongs to the
// thread, so no locking is needed; a collision only costs a fresh cast.
template <class To, class From>
class CastCache {
    static_assert(std::is_polymorphic_v<From>);

public:
    static To* Cast(From* object) {
        if (object == nullptr) return nullptr;
        const std::type_info* type = &typeid(*object);
        const auto* whole = static_cast<const char*>(dynamic_cast<const void*>(object));
        const auto* self = reinterpret_cast<const char*>(object);
        const auto position = static_cast<std::int32_t>(self - whole);
        Entry& entry = Table()[Slot(type, position)];
        if (entry.type != type || entry.position != position) {
            To* cast = dynamic_cast<To*>(object);
            entry.type = type;
            entry.position = position;
            entry.distance = cast != nullptr ? static_cast<std::int32_t>(reinterpret_cast<const char*>(cast) - self) : kNone;
            return cast;
        }
        if (entry.distance == kNone) return nullptr;
        return reinterpret_cast<To*>(const_cast<char*>(self) + entry.distance);
    }

private:
    // Distances within one object are small; this one marks "not a To".
    static constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::min();
    struct Entry {
        const std::type_info* type;
        std::int32_t position;
        std::int32_t distance;
    };
    static constexpr std::size_t kSlots = 128;

    static std::size_t Slot(const std::type_info* type, std::int32_t position) {
        const auto bits = reinterpret_cast<std::uintptr_t>(type) ^ static_cast<std::uintptr_t>(position);
        return (bits >> 3 ^ bits >> 10) % kSlots;
    }

    // The thread's table, made on its first cast. A thread-local array would be zeroed for
    // every thread as it starts (the program's main thread included), for every pair of
    // types, whether the thread ever casts between them or not.
    static Entry* Table() {
        static thread_local Entry* table = nullptr;
        if (table == nullptr) table = MakeTable();
        return table;
    }
    // Zero-initialised: an empty slot's null type matches no object. Freed when the thread ends.
    static Entry* MakeTable() {
        static thread_local std::unique_ptr<Entry[]> owned = std::make_unique<Entry[]>(kSlots);
        return owned.get();
    }
};

}  // namespace deadeye
