// Builds dormant object trees from their JSON description:
//
//   {"name": "Player", "tag": "Player", "layer": "Default", "active": true,
//    "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "FPSController", "enabled": true, "fields": {...}}],
//    "children": [...]}
//
// or an instance of a template with overrides:
//
//   {"template": "soldier", "name": "Soldier1", "position": [...], "active": false,
//    "overrides": {"EnemyHealthManager": {"totalHealth": 200}}}
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

namespace deadeye {

class World;
class ContentLibrary;
class LoadContext;
class GameObject;
class Transform;
class Object;
class Component;
class TypeInfo;

class ObjectBuilder {
public:
    ObjectBuilder(World& world, ContentLibrary& content, LoadContext& context);

    // Builds one node (and its children) under parent; null when the node is unusable.
    GameObject* Build(const nlohmann::json& node, Transform* parent);
    // Fills an object's registered fields from {"field": value, ...}.
    void LoadObjectFields(Object& object, const nlohmann::json& fields);
    void LoadObjectFields(Component& component, const nlohmann::json& fields);
    const std::vector<GameObject*>& built() const { return built_; }

private:
    struct NodeMembers;

    void ApplyCommon(GameObject& object, const NodeMembers& node);
    void BuildChildren(const nlohmann::json& children, GameObject& parent);
    void AddComponents(GameObject& object, const nlohmann::json& components);
    GameObject* BuildInstance(const NodeMembers& node, Transform* parent);
    // The fields of an object whose registered type is `type`, or is looked up when null.
    void LoadFieldsOf(Object& object, const TypeInfo* type, const nlohmann::json& fields);

    World& world_;
    ContentLibrary& content_;
    LoadContext& context_;
    std::vector<GameObject*> built_;  // roots built, for discarding after an error
};

}  // namespace deadeye
