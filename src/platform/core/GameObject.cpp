// Game objects: creation, activation and component lookup.
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace deadeye {

// Builds objects around a transform, finds them by name, path or tag, and turns activation changes
// into lifecycle hooks. An activation change runs in two passes: PropagateActivation first settles
// the flags of the whole subtree and lists what changed, then RunActivationHooks wakes or disables
// the behaviours on that list. Attach joins the same path through Wake when a component lands on
// an active object.
GameObject::GameObject(World& world, std::string name) : world_(&world) {
    set_name(std::move(name));
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform_->gameObject_ = this;
    transform_->type_ = TypeRegistry::Find<Transform>();
    // The transform is always the first component; moving the owner leaves transform_ valid.
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World& world = World::Current();
    GameObject* object = world.CreateGameObject(std::move(name), true);
    // Parented before the commit, so the object is already in its place in the tree by then.
    if (parent != nullptr) object->transform_->SetParent(parent, false);
    world.Commit(object);
    return object;
}

namespace {
bool Findable(const GameObject* object) { return object->activeInHierarchy() && !object->isTemplate(); }
}  // namespace

// "Canvas/gpPanel" splits at index 6: a root named "Canvas" is matched, then "gpPanel" is looked
// up from its transform. A root lacking the rest of the path does not end the search, so a later
// root of the same name still gets its turn.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    const auto slash = nameOrPath.find('/');
    GameObject* match = nullptr;
    World::Current().VisitObjects([&](GameObject* object) {
        if (!Findable(object)) return false;
        if (slash == std::string_view::npos) {
            if (object->name() == nameOrPath) match = object;
        } else if (object->transform()->parent() == nullptr && object->name() == nameOrPath.substr(0, slash)) {
            Transform* found = object->transform()->Find(nameOrPath.substr(slash + 1));
            if (found != nullptr && Findable(found->gameObject())) match = found->gameObject();
        }
        return match != nullptr;
    });
    return match;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* match = nullptr;
    World::Current().VisitObjects([&](GameObject* object) {
        if (Findable(object) && object->CompareTag(tag)) match = object;
        return match != nullptr;
    });
    return match;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> found;
    World::Current().VisitObjects([&](GameObject* object) {
        if (Findable(object) && object->CompareTag(tag)) found.push_back(object);
        return false;
    });
    return found;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->type_ = type;
    raw->set_name(name());
    components_.push_back(std::move(component));
    world_->NoteChanged(raw);
    if (auto* behaviour = CastCache<Behaviour, Component>::Cast(raw)) {
        world_->RegisterBehaviour(behaviour);
        // Runs last, so Awake already finds the component linked and listed; on an inactive
        // object, waking waits for activation.
        if (activeInHierarchy_) Wake(behaviour);
    }
    return raw;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create || type.kind != TypeInfo::Kind::Component) return nullptr;
    std::unique_ptr<Object> created = type.create();
    auto* component = static_cast<Component*>(created.release());
    // The hook mask must be set before Attach, which may wake the behaviour at once and tests
    // these bits.
    if (auto* behaviour = CastCache<Behaviour, Component>::Cast(component)) behaviour->hooks_ = static_cast<std::uint16_t>(type.hooks);
    return Attach(std::unique_ptr<Component>(component), &type);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->IsAlive() && type.cast && type.cast(c.get())) return c.get();
    return nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    const bool before = activeInHierarchy_;
    std::vector<GameObject*> changed;
    PropagateActivation(changed);
    // A non-empty list starts with this object, and all its entries flipped the same way, so one
    // flag serves them all.
    if (!changed.empty()) RunActivationHooks(changed, !before);
}

void GameObject::PropagateActivation(std::vector<GameObject*>& changed) {
    const Transform* parent = transform_->parent();
    const bool active = !dormant_ && activeSelf_ && IsAlive() && (parent == nullptr || parent->gameObject()->activeInHierarchy_);
    // Children depend on this flag, so when it holds, nothing below changes either:
    // SetActive(false) under an inactive parent runs no hooks.
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    world_->NoteChanged(*this);
    changed.push_back(this);
    for (Transform* child : transform_->children()) child->gameObject()->PropagateActivation(changed);
}

void GameObject::RunActivationHooks(const std::vector<GameObject*>& changed, bool active) {
    for (GameObject* object : changed) {
        // Hooks may add components, so walk by index; one that flips this object back has
        // already run the hooks of its own change.
        for (std::size_t i = 0; i < object->components_.size() && object->activeInHierarchy_ == active; ++i) {
            auto* b = CastCache<Behaviour, Component>::Cast(object->components_[i].get());
            if (b == nullptr || !b->IsAlive()) continue;
            if (active) {
                object->Wake(b);
            } else {
                b->LeaveEnabled();
                // Done even when LeaveEnabled returns early, because disabling a behaviour alone
                // leaves its routines running.
                object->world_->routines().StopOwnedBy(b);
            }
        }
    }
}

void GameObject::Wake(Behaviour* behaviour) {
    if (!behaviour->awoken_) {
        // Set before Awake, so an Awake that switches its object off and on again is not run
        // twice.
        behaviour->awoken_ = true;
        if (behaviour->hooks_ & kHookAwake) behaviour->Awake();
    }
    // Checked after Awake, which may itself have disabled the behaviour, deactivated the object or
    // destroyed either.
    if (behaviour->enabled_ && activeInHierarchy_ && behaviour->IsAlive()) behaviour->EnterEnabled();
}

}  // namespace deadeye
