// Tree copies driven by the registered fields of each component.
#include "platform/content/Instantiate.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/reflect/TypeInfo.h"

namespace deadeye {

namespace {

// Copies an object tree in two passes. The first creates the objects and components of the copy,
// still dormant, and records each original with its counterpart in a map. The second copies the
// registered field values with the finished map at hand, so a reference inside the tree can be led
// to its counterpart wherever that sits. Parent and pose follow, and the commit to the world comes
// last unless a dormant copy is wanted.
GameObject* CopyStructure(World& world, const GameObject& original, CloneMap& map,
                          std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject* copy = world.CreateGameObject(original.name(), true);
    copy->set_tag(original.tag());
    copy->set_layer(original.layer());
    copy->SetActive(original.activeSelf());
    Transform* from = original.transform();
    Transform* to = copy->transform();
    to->set_localPosition(from->localPosition());
    to->set_localRotation(from->localRotation());
    to->set_localScale(from->localScale());
    map.Add(&original, copy);
    map.Add(from, to);
    for (const auto& component : original.components()) {
        // The copy already has its own transform, filled in above, so the original's must not be
        // added as one more component.
        if (component.get() == from || !component->IsAlive()) continue;
        const TypeInfo* type = component->type();
        if (type == nullptr || !type->create) {
            Log::Line("Instantiate: a component of '", original.name(), "' has no registered type and is not copied");
            continue;
        }
        Component* made = copy->AddComponent(*type);
        map.Add(component.get(), made);
        pairs.emplace_back(component.get(), made);
    }
    for (Transform* child : from->children()) {
        GameObject* childCopy = CopyStructure(world, *child->gameObject(), map, pairs);
        childCopy->transform()->SetParent(to, false);
    }
    return copy;
}

void CopyFields(const Component& from, Component& to, const CloneMap& map) {
    // Each type lists only its own fields, so the walk climbs to the last base; a type without a
    // cast is passed over, but its bases are still visited.
    for (const TypeInfo* type = from.type(); type != nullptr; type = type->base()) {
        if (!type->cast) continue;
        void* target = type->cast(&to);
        const void* source = type->cast(const_cast<Component*>(&from));
        for (const FieldInfo& field : type->fields) field.copy(target, source, map);
    }
    // The enabled flag is carried over apart from the registered fields. The static cast holds
    // because the copy was created from the original's own type.
    if (auto* behaviour = dynamic_cast<Behaviour*>(&to)) behaviour->set_enabled(static_cast<const Behaviour&>(from).enabled());
}

}  // namespace

GameObject* CloneTree(const GameObject& original, const Placement& placement, bool dormant, CloneMap* mapOut) {
    World& world = original.world();
    CloneMap localMap;
    CloneMap& map = mapOut ? *mapOut : localMap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* copy = CopyStructure(world, original, map, pairs);
    // Must wait until the whole structure exists: a field in the first child may refer to a
    // component of the last one.
    for (auto& [from, to] : pairs) CopyFields(*from, *to, map);
    Transform* t = copy->transform();
    if (placement.parent != nullptr) {
        t->SetParent(placement.parent, false);
        // One explicit value is enough to skip this: with only a position given, the original's
        // world rotation is not applied.
        if (placement.worldPositionStays && !placement.position && !placement.rotation) {
            t->set_position(original.transform()->position());
            t->set_rotation(original.transform()->rotation());
        }
    }
    // World values, so they are set after parenting.
    if (placement.position) t->set_position(*placement.position);
    if (placement.rotation) t->set_rotation(*placement.rotation);
    if (!dormant) world.Commit(copy);
    return copy;
}

Object* InstantiateContaining(const GameObject& root, const Object& inside, const Placement& placement) {
    CloneMap map;
    CloneTree(root, placement, false, &map);
    // An unchanged pointer means the map holds no copy of the object, which callers see as null.
    Object* copy = map.Remap(const_cast<Object*>(&inside));
    return copy == &inside ? nullptr : copy;
}

GameObject* Instantiate(const GameObject* original, const Placement& placement) {
    return original ? CloneTree(*original, placement, false) : nullptr;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return Instantiate(original, Placement{parent, std::nullopt, std::nullopt, false});
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return Instantiate(original, Placement{parent, position, rotation, false});
}

}  // namespace deadeye
