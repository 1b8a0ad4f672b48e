// A non-owning reference to an engine object that tests false once the object is destroyed.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace deadeye {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object), life_(object ? object->liveness() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The object, or nullptr when it was never set or has been destroyed.
    T* get() const { return life_ && life_->alive ? object_ : nullptr; }
    explicit operator bool() const { return life_ && life_->alive; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }

    void reset() {
        object_ = nullptr;
        life_.reset();
    }
    // The raw pointer even when destroyed, for identity comparisons of stale references.
    const T* raw() const { return object_; }

    template <class U>
    bool operator==(const Ref<U>& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* object_ = nullptr;
    std::shared_ptr<Liveness> life_;
};

}  // namespace deadeye
