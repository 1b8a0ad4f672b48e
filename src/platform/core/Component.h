// A part attached to a game object; the base of every engine and game component.
#pragma once

#include <vector>

#include "platform/core/Object.h"

namespace deadeye {

class GameObject;
class Transform;
class TypeInfo;

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    // The registered type of this component (set when it is created through the registry or
    // AddComponent); null for components the registry does not know.
    const TypeInfo* type() const { return type_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool destroyScheduled_ = false;
};

}  // namespace deadeye
