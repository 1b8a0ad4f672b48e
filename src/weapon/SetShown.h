// Shows or hides the object of a designer reference (an object or one of its components);
// an unset or destroyed reference is skipped, as every optional view element is.
#pragma once

#include <type_traits>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

inline void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class T>
void SetShown(const Ref<T>& target, bool shown) {
    if (!target) return;
    if constexpr (std::is_same_v<T, GameObject>) SetShown(target.get(), shown);
    else SetShown(target->gameObject(), shown);
}

}  // namespace deadeye
