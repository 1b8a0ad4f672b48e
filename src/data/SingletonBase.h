// The game controllers' singleton base: one class-wide reference to the live T, found in the
// loaded scenes on demand. A reference to a destroyed controller counts as absent.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace deadeye {

template <class T>
class SingletonBase : public Behaviour {
public:
    // The live instance, or the first active T in the loaded scenes; may be null.
    static T* Instance() {
        if (!instance) instance = Ref<T>(FindObjectOfType<T>());
        return instance.get();
    }

    // The persistent creation step: survive scene loads; a second copy destroys itself at the
    // end of the frame (a subclass's own creation step still runs after this returns).
    // Controllers that live with their scene override Awake without calling this one.
    void Awake() override {
        Object::DontDestroyOnLoad(gameObject());
        if (instance) {
            Object::Destroy(gameObject());
            return;
        }
        instance = Ref<T>(static_cast<T*>(this));
    }

protected:
    static inline Ref<T> instance;
};

}  // namespace deadeye
