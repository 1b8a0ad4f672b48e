// The instance rules shared by the singleton family.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/reflect/TypeRegistry.h"

namespace deadeye::Brell {

namespace detail {
// Finds the first active T or creates an object named after the registered type.
template <class T>
T* FindOrCreate(Ref<T>& instance) {
    if (!instance) instance = Ref<T>(FindObjectOfType<T>());
    if (!instance) {
        const TypeInfo* type = TypeRegistry::Find<T>();
        GameObject* object = GameObject::Create(type ? type->name : std::string("Singleton"));
        T* created = object->AddComponent<T>();
        // Its creation step may already have claimed the slot; otherwise claim it now.
        if (!instance) instance = Ref<T>(created);
    }
    return instance.get();
}

// Keeps the first instance across scene loads and destroys later ones.
template <class T>
void ClaimPersistent(Ref<T>& instance, Behaviour& self) {
    if (instance) {
        Object::Destroy(self.gameObject());
        return;
    }
    instance = Ref<T>(static_cast<T*>(&self));
    Object::DontDestroyOnLoad(self.gameObject());
}

// Takes the slot only when it is free.
template <class T>
void ClaimIfFree(Ref<T>& instance, Behaviour& self) {
    if (!instance) instance = Ref<T>(static_cast<T*>(&self));
}
}  // namespace detail

}  // namespace deadeye::Brell
