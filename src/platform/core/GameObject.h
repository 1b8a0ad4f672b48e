// A named object in a scene: a transform, components, a tag, a layer and an active flag.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/CastCache.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/reflect/TypeRegistry.h"

namespace deadeye {

class World;

class GameObject : public Object {
public:
    // Creates an active object at the root of the current world's active scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The first active object with this name, or with this path of names from a root
    // ("Canvas/gpPanel"); null when none.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    template <class T> T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    template <class T> T* GetComponent() const;
    Component* GetComponent(const TypeInfo& type) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The world that owns this object.
    World& world() const { return *world_; }
    // A template (a prototype that Instantiate copies) never wakes and is never found.
    bool isTemplate() const { return dormant_; }

private:
    friend class World;
    friend class Transform;
    friend class ContentLibrary;
    friend class SceneDirector;
    GameObject(World& world, std::string name);
    Component* Attach(std::unique_ptr<Component> component, const TypeInfo* type);
    // Recomputes activeInHierarchy below this object and runs the hooks that follow.
    void RefreshActivation();
    // Sets activeInHierarchy here and below without running hooks; the objects whose flag
    // changed are appended in tree order.
    void PropagateActivation(std::vector<GameObject*>& changed);
    // Runs Awake/OnEnable (or OnDisable) on the changed objects that still hold `active`, so
    // that every hook sees the whole tree already in its new state.
    static void RunActivationHooks(const std::vector<GameObject*>& changed, bool active);
    // Awake once, then OnEnable when enabled, while the object is active.
    void Wake(Behaviour* behaviour);
    template <class T> static T* As(Component* c) { return CastCache<T, Component>::Cast(c); }

    World* world_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dormant_ = false;   // staged or a template: hooks wait until it is committed
    bool destroyScheduled_ = false;
    bool dontDestroyOnLoad_ = false;
    int scene_ = -1;         // handle of the scene it belongs to
    std::size_t worldSlot_ = 0;  // position in the world's object list
};

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>();
    T* raw = component.get();
    const TypeInfo* type = TypeRegistry::Find<T>();
    if constexpr (std::is_base_of_v<Behaviour, T>) static_cast<Behaviour*>(raw)->hooks_ = static_cast<std::uint16_t>(HooksOf<T>());
    Attach(std::move(component), type);
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = As<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
        if (auto* t = As<T>(c.get())) found.push_back(t);
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t != nullptr; t = t->parent())
        if (auto* found = t->gameObject()->GetComponent<T>()) return found;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !dormant_) return nullptr;
    if (auto* found = GetComponent<T>()) return found;
    for (Transform* child : transform_->children())
        if (auto* found = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy_ && !dormant_) return found;
    for (T* c : GetComponents<T>()) found.push_back(c);
    for (Transform* child : transform_->children())
        for (T* c : child->gameObject()->GetComponentsInChildren<T>(includeInactive)) found.push_back(c);
    return found;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace deadeye
