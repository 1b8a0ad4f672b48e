// A dynamic cast that remembers, per concrete type, where the target sits in the object.
#pragma once

#include <cstddef>
#include <cstdint>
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
        const std::ptrdiff_t position = self - whole;
        Entry& entry = table_[Slot(type, position)];
        if (entry.type != type || entry.position != position) {
            To* cast = dynamic_cast<To*>(object);
            entry.type = type;
            entry.position = position;
            entry.found = cast != nullptr;
            entry.distance = cast != nullptr ? reinterpret_cast<const char*>(cast) - self : 0;
            return cast;
        }
        if (!entry.found) return nullptr;
        return reinterpret_cast<To*>(const_cast<char*>(self) + entry.distance);
    }

private:
    struct Entry {
        const std::type_info* type;
        std::ptrdiff_t position;
        std::ptrdiff_t distance;
        bool found;
    };
    static constexpr std::size_t kSlots = 64;

    static std::size_t Slot(const std::type_info* type, std::ptrdiff_t position) {
        const auto bits = reinterpret_cast<std::uintptr_t>(type) ^ static_cast<std::uintptr_t>(position);
        return (bits >> 4 ^ bits >> 10) % kSlots;
    }

    // Zero-initialised: an empty slot's null type matches no object.
    static thread_local inline Entry table_[kSlots]{};
};

}  // namespace deadeye
