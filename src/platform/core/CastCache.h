// A dynamic cast that remembers, per concrete type, where the target sits in the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace deadeye {

// Component look-ups cast every component of an object each time they search it, and a
// library dynamic cast compares type names along the whole hierarchy. For one concrete type
// seen through one base subobject, the answer is always the same distance (or none), so it
// is worked out once and kept in a small table per target and source type. The key is the
// concrete type together with where the source pointer sits in the whole object, since a
// class may hold the source base more than once. Each slot holds two keys, the latest used
// first, so that two types that share a slot and are looked up in turn (the components of
// one object, every frame) both stay known. The table belongs to the thread, so no locking
// is needed; a collision only costs a fresh cast.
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
        Entry* table = Table();
        if (table == nullptr) return dynamic_cast<To*>(object);
        Entry* slot = table + 2 * Slot(type, position);
        if (!slot[0].Holds(type, position)) {
            if (slot[1].Holds(type, position)) {
                std::swap(slot[0], slot[1]);
            } else {
                To* cast = dynamic_cast<To*>(object);
                slot[1] = slot[0];
                slot[0] = {type, position,
                           cast != nullptr ? static_cast<std::int32_t>(reinterpret_cast<const char*>(cast) - self) : kNone};
                return cast;
            }
        }
        if (slot[0].distance == kNone) return nullptr;
        return reinterpret_cast<To*>(const_cast<char*>(self) + slot[0].distance);
    }

private:
    // Distances within one object are small; this one marks "not a To".
    static constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::min();
    struct Entry {
        const std::type_info* type;
        std::int32_t position;
        std::int32_t distance;
        bool Holds(const std::type_info* t, std::int32_t p) const { return type == t && position == p; }
    };
    static constexpr std::size_t kSlots = 64;

    static std::size_t Slot(const std::type_info* type, std::int32_t position) {
        const auto bits = reinterpret_cast<std::uintptr_t>(type) ^ static_cast<std::uintptr_t>(position);
        return (bits >> 3 ^ bits >> 10) % kSlots;
    }

    // The thread's table (two entries per slot), made on its first cast. A thread-local array
    // would be zeroed for every thread as it starts (the program's main thread included), for
    // every pair of types, whether the thread ever casts between them or not. The pointer and
    // the flag need no destruction, so they stay readable until the thread has ended: once the
    // table is freed at the thread's end, a cast from a later destructor of the thread's own
    // objects falls back to the library's cast.
    struct Tables {
        Entry* table = nullptr;
        bool freed = false;
    };
    static thread_local inline Tables tables_{};
    struct TableOwner {
        ~TableOwner() {
            delete[] tables_.table;
            tables_.table = nullptr;
            tables_.freed = true;
        }
    };
    static Entry* Table() {
        if (tables_.table == nullptr && !tables_.freed) {
            // Zero-initialised: an empty slot's null type matches no object.
            [[maybe_unused]] static thread_local TableOwner owner;
            tables_.table = new Entry[2 * kSlots]();
        }
        return tables_.table;
    }
};

}  // namespace deadeye
