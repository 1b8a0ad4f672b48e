// JSON object trees to dormant game objects.
#include "platform/content/ObjectBuilder.h"

#include <string_view>
#include <typeindex>
#include <utility>

#include "platform/content/ContentLibrary.h"
#include "platform/content/Instantiate.h"
#include "platform/core/World.h"
#include "platform/reflect/FieldTraits.h"

namespace deadeye {

// The members of one object node, found in a single pass over it; null where absent.
struct ObjectBuilder::NodeMembers {
    const nlohmann::json* name = nullptr;
    const nlohmann::json* tag = nullptr;
    const nlohmann::json* layer = nullptr;
    const nlohmann::json* active = nullptr;
    const nlohmann::json* position = nullptr;
    const nlohmann::json* rotation = nullptr;
    const nlohmann::json* scale = nullptr;
    const nlohmann::json* components = nullptr;
    const nlohmann::json* children = nullptr;
    const nlohmann::json* templateName = nullptr;
    const nlohmann::json* overrides = nullptr;

    // Where the member of that key goes; null for a key that object nodes do not have.
    const nlohmann::json** Slot(std::string_view key) {
        // Pairs each JSON key with a pointer to the member that receives it. The key "template"
        // maps to templateName because a C++ member cannot bear that keyword as its name.
        static constexpr std::pair<std::string_view, const nlohmann::json* NodeMembers::*> kSlots[] = {
            {"name", &NodeMembers::name},         {"tag", &NodeMembers::tag},
            {"layer", &NodeMembers::layer},       {"active", &NodeMembers::active},
            {"position", &NodeMembers::position}, {"rotation", &NodeMembers::rotation},
            {"scale", &NodeMembers::scale},       {"components", &NodeMembers::components},
            {"children", &NodeMembers::children}, {"template", &NodeMembers::templateName},
            {"overrides", &NodeMembers::overrides}};
        // Returns the address of the member pointer itself, not its value, so the caller can store
        // into it.
        for (const auto& [slotKey, slot] : kSlots)
            if (slotKey == key) return &(this->*slot);
        return nullptr;
    }
};

// Only references are kept, so the world, the library and the context must outlive the builder.
ObjectBuilder::ObjectBuilder(World& world, ContentLibrary& content, LoadContext& context)
    : world_(world), content_(content), context_(context) {}

// Works depth first: the object is made, its common members and components are applied, and
// BuildChildren then calls back here for each child. Errors are collected in the context instead
// of ending the build, so one load can report several mistakes; a non-null result therefore does
// not mean that the node was free of errors.
GameObject* ObjectBuilder::Build(const nlohmann::json& node, Transform* parent) {
    if (!node.is_object()) {
        context_.Error("expected an object node, found " + detail::KindOf(node));
        return nullptr;
    }
    NodeMembers members;
    // The stored pointers lead into the node's own JSON, so they are good only while that document
    // lives.
    for (const auto& [key, value] : node.get_ref<const nlohmann::json::object_t&>()) {
        if (const nlohmann::json** slot = members.Slot(key)) {
            *slot = &value;
            continue;
        }
        LoadContext::Scope scope(context_, key);
        context_.Error("unknown member \"" + key + "\" of an object node");
    }
    // Both kinds of node share the member scan above, so unknown members are reported for template
    // instances too.
    if (members.templateName != nullptr) return BuildInstance(members, parent);
    // The name is read, with its type checked, among the common members below.
    GameObject* object = world_.CreateGameObject("GameObject", true);
    // Only roots are recorded, since a child can be reached through its parent.
    if (parent != nullptr) object->transform()->SetParent(parent, false);
    else built_.push_back(object);
    ApplyCommon(*object, members);
    if (members.components != nullptr) AddComponents(*object, *members.components);
    if (members.children != nullptr) BuildChildren(*members.children, *object);
    return object;
}

// The node's children below its object; an instance's join those its template brought.
void ObjectBuilder::BuildChildren(const nlohmann::json& children, GameObject& parent) {
    LoadContext::Scope scope(context_, "children");
    if (!children.is_array()) {
        context_.Error("expected an array of object nodes");
        return;
    }
    // The result of each build is not needed here: a child that fails has reported its error, and
    // its siblings are still built.
    for (std::size_t i = 0; i < children.size(); ++i) {
        LoadContext::Scope item(context_, i);
        Build(children[i], parent.transform());
    }
}

// Clones the template's prototype and lays the node over it: common members first, then overrides
// of components the template brought, then additional components and children. The prototype
// itself is not changed, so later instances start from the same values.
GameObject* ObjectBuilder::BuildInstance(const NodeMembers& node, Transform* parent) {
    GameObject* prototype = nullptr;
    {
        // This scope ends before the clone is made, so errors found later are not placed under
        // "template".
        LoadContext::Scope scope(context_, "template");
        if (!node.templateName->is_string()) {
            context_.Error("expected a template name");
            return nullptr;
        }
        std::vector<std::string> errors;
        prototype = content_.Template(node.templateName->get_ref<const std::string&>(), errors);
        if (prototype == nullptr) {
            // The template's own errors already name its file and pointer.
            context_.AppendErrors(errors);
            return nullptr;
        }
    }
    // The clone stays dormant, like an object built from scratch, and no pose is passed because
    // ApplyCommon sets whichever parts the node names.
    GameObject* object = CloneTree(*prototype, Placement{parent, std::nullopt, std::nullopt, false}, true);
    if (parent == nullptr) built_.push_back(object);
    ApplyCommon(*object, node);
    // Overrides come before AddComponents, so they can reach only what the template supplied; a
    // component listed in this same node takes its values from its own "fields".
    if (node.overrides != nullptr) {
        LoadContext::Scope overrides(context_, "overrides");
        if (!node.overrides->is_object()) context_.Error("expected an object of component types to fields");
        else
            for (const auto& [typeName, fields] : node.overrides->get_ref<const nlohmann::json::object_t&>()) {
                LoadContext::Scope item(context_, typeName);
                const TypeInfo* type = TypeRegistry::Find(typeName);
                // Looks at the root object of the instance only. An unregistered type name and a
                // registered type that the root lacks end in the same error.
                Component* component = type ? object->GetComponent(*type) : nullptr;
                if (component == nullptr) context_.Error("the template's root has no component \"" + typeName + "\"");
                else LoadObjectFields(*component, fields);
            }
    }
    if (node.components != nullptr) AddComponents(*object, *node.components);
    if (node.children != nullptr) BuildChildren(*node.children, *object);
    return object;
}

// Serves fresh objects and template instances alike. An absent member leaves the object's present
// value alone, which for an instance is the one copied from the template.
void ObjectBuilder::ApplyCommon(GameObject& object, const NodeMembers& node) {
    // Picks the loader from the type of the variable passed in. The result tells whether the
    // member was present, not whether its value was valid, so the variable must already hold the
    // object's current value.
    auto read = [&](const auto& key, const nlohmann::json* member, auto& value) {
        if (member == nullptr) return false;
        LoadContext::Scope scope(context_, key);
        FieldTraits<std::decay_t<decltype(value)>>::Load(value, *member, context_);
        return true;
    };
    if (node.name != nullptr) {
        std::string name = object.name();
        read("name", node.name, name);
        object.set_name(std::move(name));
    }
    if (node.tag != nullptr) {
        std::string tag = object.tag();
        read("tag", node.tag, tag);
        if (!content_.project().HasTag(tag)) {
            LoadContext::Scope scope(context_, "tag");
            context_.Error("unknown tag \"" + tag + "\"; add it to project.json");
        }
        object.set_tag(std::move(tag));
    }
    if (node.layer != nullptr) {
        LoadContext::Scope scope(context_, "layer");
        const auto& layer = *node.layer;
        // A name is looked up, an integer is taken as it is, and anything else, such as 2.5,
        // becomes -1 and is refused below. The wide type matters: 4294967298 cut to 32 bits would
        // pass as layer 2, but here it fails the range check.
        const long long index = layer.is_string() ? content_.project().NameToLayer(layer.get<std::string>())
                                                  : (layer.is_number_integer() ? layer.get<long long>() : -1);
        // Layers stop at 31 because LayerMask gives each one a bit of a 32-bit mask.
        if (index < 0 || index > 31) context_.Error("unknown layer " + layer.dump());
        else object.set_layer(static_cast<int>(index));
    }
    bool active = object.activeSelf();
    if (read("active", node.active, active)) object.SetActive(active);
    Transform* t = object.transform();
    // Poses in a node are local to the parent, unlike those in Placement, which are world values.
    Vector3 position = t->localPosition(), scale = t->localScale();
    Quaternion rotation = t->localRotation();
    if (read("position", node.position, position)) t->set_localPosition(position);
    if (read("rotation", node.rotation, rotation)) t->set_localRotation(rotation);
    if (read("scale", node.scale, scale)) t->set_localScale(scale);
}

// Adds components in array order. An entry without a usable type is reported and skipped, and the
// rest are still added.
void ObjectBuilder::AddComponents(GameObject& object, const nlohmann::json& components) {
    LoadContext::Scope scope(context_, "components");
    if (!components.is_array()) return context_.Error("expected an array of components");
    for (std::size_t i = 0; i < components.size(); ++i) {
        LoadContext::Scope item(context_, i);
        const auto& entry = components[i];
        const nlohmann::json *typeName = nullptr, *enabled = nullptr, *fields = nullptr;
        // Unknown members are only noted in this pass and named further down, once the type has
        // proved usable, so a bad type is the single error its entry reports.
        bool unknownMembers = false;
        if (entry.is_object())
            for (const auto& [key, value] : entry.get_ref<const nlohmann::json::object_t&>()) {
                if (key == "type") typeName = &value;
                else if (key == "enabled") enabled = &value;
                else if (key == "fields") fields = &value;
                else unknownMembers = true;
            }
        if (typeName == nullptr || !typeName->is_string()) {
            context_.Error("a component needs a \"type\" string");
            continue;
        }
        const std::string& typeNameText = typeName->get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::Find(typeNameText);
        // A registered name is not enough: it must belong to a component and have a way to create
        // one.
        if (type == nullptr || type->kind != TypeInfo::Kind::Component || !type->create) {
            LoadContext::Scope typeScope(context_, "type");
            context_.Error("unknown component type \"" + typeNameText + "\"");
            continue;
        }
        if (unknownMembers)
            for (const auto& [key, value] : entry.get_ref<const nlohmann::json::object_t&>())
                if (key != "type" && key != "fields" && key != "enabled") {
                    LoadContext::Scope member(context_, key);
                    context_.Error("unknown member \"" + key + "\" of a component");
                }
        Component* component = object.AddComponent(*type);
        if (enabled != nullptr) {
            LoadContext::Scope member(context_, "enabled");
            bool isEnabled = true;
            FieldTraits<bool>::Load(isEnabled, *enabled, context_);
            // Only a Behaviour carries this flag; for other components the value is read and then
            // has no effect.
            if (auto* behaviour = dynamic_cast<Behaviour*>(component)) behaviour->set_enabled(isEnabled);
        }
        if (fields != nullptr) {
            LoadContext::Scope fieldsScope(context_, "fields");
            LoadObjectFields(*component, *fields);
        }
    }
}

// A component supplies its own type; for other objects, such as data assets, null is passed on and
// LoadFieldsOf looks the type up.
void ObjectBuilder::LoadObjectFields(Object& object, const nlohmann::json& fields) {
    auto* component = dynamic_cast<Component*>(&object);
    LoadFieldsOf(object, component ? component->type() : nullptr, fields);
}

void ObjectBuilder::LoadObjectFields(Component& component, const nlohmann::json& fields) {
    LoadFieldsOf(component, component.type(), fields);
}

void ObjectBuilder::LoadFieldsOf(Object& object, const TypeInfo* type, const nlohmann::json& fields) {
    // typeid on a reference to a polymorphic object yields its most derived type, so an asset is
    // found under its own class and not under Object.
    if (type == nullptr) type = TypeRegistry::Find(std::type_index(typeid(object)));
    if (type == nullptr) return context_.Error("the object's type is not registered");
    if (!fields.is_object()) return context_.Error("expected an object of fields, found " + detail::KindOf(fields));
    // The fields one type declares all take the object's address as that type sees it.
    const TypeInfo* castFor = nullptr;
    void* self = nullptr;
    for (const auto& [key, value] : fields.get_ref<const nlohmann::json::object_t&>()) {
        LoadContext::Scope scope(context_, key);
        const TypeInfo* owner = nullptr;
        // The field may be declared by a base, and owner receives the type that declares it.
        const FieldInfo* field = type->FindField(key, &owner);
        if (field == nullptr) {
            context_.Error("unknown field \"" + key + "\" of " + type->name);
            continue;
        }
        // The address is worked out again only when the declaring type changes: fields owned by A,
        // A, B need two casts, not three. Reusing A's address for B's field could write to the
        // wrong place, as a base may sit at another offset.
        if (owner != castFor) {
            castFor = owner;
            self = owner->cast(&object);
        }
        field->load(self, value, context_);
    }
}

}  // namespace deadeye
