// JSON object trees to dormant game objects.
#include "platform/content/ObjectBuilder.h"

#include <set>

#include "platform/content/ContentLibrary.h"
#include "platform/content/Instantiate.h"
#include "platform/core/World.h"
#include "platform/reflect/FieldTraits.h"

namespace deadeye {

namespace {
const std::set<std::string>& NodeKeys() {
    static const std::set<std::string> keys{"name", "tag", "layer", "active", "position", "rotation",
                                            "scale", "components", "children", "template", "overrides"};
    return keys;
}
}  // namespace

ObjectBuilder::ObjectBuilder(World& world, ContentLibrary& content, LoadContext& context)
    : world_(world), content_(content), context_(context) {}

GameObject* ObjectBuilder::Build(const nlohmann::json& node, Transform* parent) {
    if (!node.is_object()) {
        context_.Error("expected an object node, found " + detail::KindOf(node));
        return nullptr;
    }
    for (const auto& [key, value] : node.items())
        if (NodeKeys().count(key) == 0) {
            LoadContext::Scope scope(context_, key);
            context_.Error("unknown member \"" + key + "\" of an object node");
        }
    if (node.contains("template")) return BuildInstance(node, parent);
    // The name is read, with its type checked, among the common members below.
    GameObject* object = world_.CreateGameObject("GameObject", true);
    if (parent != nullptr) object->transform()->SetParent(parent, false);
    else built_.push_back(object);
    ApplyCommon(*object, node);
    if (node.contains("components")) AddComponents(*object, node["components"]);
    if (node.contains("children")) BuildChildren(node["children"], *object);
    return object;
}

// The node's children below its object; an instance's join those its template brought.
void ObjectBuilder::BuildChildren(const nlohmann::json& children, GameObject& parent) {
    LoadContext::Scope scope(context_, "children");
    if (!children.is_array()) {
        context_.Error("expected an array of object nodes");
        return;
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        LoadContext::Scope item(context_, i);
        Build(children[i], parent.transform());
    }
}

GameObject* ObjectBuilder::BuildInstance(const nlohmann::json& node, Transform* parent) {
    GameObject* prototype = nullptr;
    {
        LoadContext::Scope scope(context_, "template");
        if (!node["template"].is_string()) {
            context_.Error("expected a template name");
            return nullptr;
        }
        std::vector<std::string> errors;
        prototype = content_.Template(node["template"].get<std::string>(), errors);
        if (prototype == nullptr) {
            // The template's own errors already name its file and pointer.
            context_.AppendErrors(errors);
            return nullptr;
        }
    }
    GameObject* object = CloneTree(*prototype, Placement{parent, std::nullopt, std::nullopt, false}, true);
    if (parent == nullptr) built_.push_back(object);
    ApplyCommon(*object, node);
    if (node.contains("overrides")) {
        LoadContext::Scope overrides(context_, "overrides");
        if (!node["overrides"].is_object()) context_.Error("expected an object of component types to fields");
        else
            for (const auto& [typeName, fields] : node["overrides"].items()) {
                LoadContext::Scope item(context_, typeName);
                const TypeInfo* type = TypeRegistry::Find(typeName);
                Component* component = type ? object->GetComponent(*type) : nullptr;
                if (component == nullptr) context_.Error("the template's root has no component \"" + typeName + "\"");
                else LoadObjectFields(*component, fields);
            }
    }
    if (node.contains("components")) AddComponents(*object, node["components"]);
    if (node.contains("children")) BuildChildren(node["children"], *object);
    return object;
}

void ObjectBuilder::ApplyCommon(GameObject& object, const nlohmann::json& node) {
    auto read = [&](const char* key, auto& value) {
        if (!node.contains(key)) return false;
        LoadContext::Scope scope(context_, key);
        FieldTraits<std::decay_t<decltype(value)>>::Load(value, node[key], context_);
        return true;
    };
    std::string name = object.name();
    if (read("name", name)) object.set_name(name);
    std::string tag = object.tag();
    if (read("tag", tag)) {
        if (!content_.project().HasTag(tag)) {
            LoadContext::Scope scope(context_, "tag");
            context_.Error("unknown tag \"" + tag + "\"; add it to project.json");
        }
        object.set_tag(tag);
    }
    if (node.contains("layer")) {
        LoadContext::Scope scope(context_, "layer");
        const auto& layer = node["layer"];
        const long long index = layer.is_string() ? content_.project().NameToLayer(layer.get<std::string>())
                                                  : (layer.is_number_integer() ? layer.get<long long>() : -1);
        if (index < 0 || index > 31) context_.Error("unknown layer " + layer.dump());
        else object.set_layer(static_cast<int>(index));
    }
    bool active = object.activeSelf();
    if (read("active", active)) object.SetActive(active);
    Transform* t = object.transform();
    Vector3 position = t->localPosition(), scale = t->localScale();
    Quaternion rotation = t->localRotation();
    if (read("position", position)) t->set_localPosition(position);
    if (read("rotation", rotation)) t->set_localRotation(rotation);
    if (read("scale", scale)) t->set_localScale(scale);
}

void ObjectBuilder::AddComponents(GameObject& object, const nlohmann::json& components) {
    LoadContext::Scope scope(context_, "components");
    if (!components.is_array()) return context_.Error("expected an array of components");
    for (std::size_t i = 0; i < components.size(); ++i) {
        LoadContext::Scope item(context_, i);
        const auto& entry = components[i];
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            context_.Error("a component needs a \"type\" string");
            continue;
        }
        const std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (type == nullptr || type->kind != TypeInfo::Kind::Component || !type->create) {
            LoadContext::Scope typeScope(context_, "type");
            context_.Error("unknown component type \"" + typeName + "\"");
            continue;
        }
        for (const auto& [key, value] : entry.items())
            if (key != "type" && key != "fields" && key != "enabled") {
                LoadContext::Scope member(context_, key);
                context_.Error("unknown member \"" + key + "\" of a component");
            }
        Component* component = object.AddComponent(*type);
        if (entry.contains("enabled")) {
            LoadContext::Scope member(context_, "enabled");
            bool enabled = true;
            FieldTraits<bool>::Load(enabled, entry["enabled"], context_);
            if (auto* behaviour = dynamic_cast<Behaviour*>(component)) behaviour->set_enabled(enabled);
        }
        if (entry.contains("fields")) {
            LoadContext::Scope fields(context_, "fields");
            LoadObjectFields(*component, entry["fields"]);
        }
    }
}

void ObjectBuilder::LoadObjectFields(Object& object, const nlohmann::json& fields) {
    const TypeInfo* type = nullptr;
    if (auto* component = dynamic_cast<Component*>(&object)) type = component->type();
    if (type == nullptr) type = TypeRegistry::Find(std::type_index(typeid(object)));
    if (type == nullptr) return context_.Error("the object's type is not registered");
    if (!fields.is_object()) return context_.Error("expected an object of fields, found " + detail::KindOf(fields));
    for (const auto& [key, value] : fields.items()) {
        LoadContext::Scope scope(context_, key);
        const TypeInfo* owner = nullptr;
        const FieldInfo* field = type->FindField(key, &owner);
        if (field == nullptr) {
            context_.Error("unknown field \"" + key + "\" of " + type->name);
            continue;
        }
        field->load(owner->cast(&object), value, context_);
    }
}

}  // namespace deadeye
