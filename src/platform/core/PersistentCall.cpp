// Resolution and invocation of designer-wired calls.
#include "platform/core/PersistentCall.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/reflect/CloneMap.h"
#include "platform/reflect/FieldTraits.h"
#include "platform/reflect/LoadContext.h"

namespace deadeye {

namespace {
// Turns JSON descriptions of calls into resolved methods and runs them later. Load has LoadMethod
// look up the type and method at once and leaves the target to a deferred step; Invoke then does
// nothing unless that target is still alive. Calls on "GameObject" bypass the type registry, so
// their type and method pointers stay null and only SetActive is accepted. Loading problems are
// reported to the context.
constexpr const char* kGameObjectTarget = "GameObject";

// A wired argument is a boolean, a number or a text; null is none.
MethodArgument ReadArgument(const nlohmann::json& value, LoadContext& context) {
    LoadContext::Scope scope(context, "argument");
    if (value.is_boolean()) return value.get<bool>();
    // Tested before is_number, which is also true for integers: 3 becomes an int, 3.0 a float. A
    // number out of range is reported and falls through to the empty argument.
    if (value.is_number_integer()) {
        if (auto whole = detail::WholeNumberAs<int>(value, false)) return *whole;
        context.Error(detail::OutOfRange<int>(value));
    } else if (value.is_number()) {
        if (detail::FitsIn<float>(value.get<double>())) return value.get<float>();
        context.Error(detail::OutOfRange<float>(value));
    } else if (value.is_string()) {
        return value.get<std::string>();
    } else if (!value.is_null()) {
        context.Error("expected a boolean, number or text argument, found " + detail::KindOf(value));
    }
    return {};
}

nlohmann::json WriteArgument(const MethodArgument& argument) {
    if (auto* b = std::get_if<bool>(&argument)) return *b;
    if (auto* i = std::get_if<int>(&argument)) return *i;
    if (auto* f = std::get_if<float>(&argument)) return *f;
    if (auto* s = std::get_if<std::string>(&argument)) return *s;
    return nullptr;
}
}  // namespace

void PersistentCall::Invoke(const MethodArgument& eventArgument) const {
    GameObject* object = target.get();
    if (object == nullptr) return;
    // A stored argument wins over the event's: with 5 stored and 9 passed the method gets 5, with
    // nothing stored it gets 9.
    const MethodArgument& argument = std::holds_alternative<std::monostate>(this->argument) ? eventArgument : this->argument;
    if (componentName == kGameObjectTarget) {
        // An argument that is not a bool leaves the object's active state as it is.
        if (auto* active = std::get_if<bool>(&argument)) object->SetActive(*active);
        return;
    }
    if (method_ == nullptr || componentType_ == nullptr) return;
    Component* component = object->GetComponent(*componentType_);
    if (component == nullptr) return;
    method_->call(methodOwner_->cast(component), argument);
}

void PersistentCall::Load(PersistentCall& call, const nlohmann::json& value, LoadContext& context) {
    if (!value.is_object() || !value.contains("target") || !value["target"].is_string() || !value.contains("method") ||
        !value["method"].is_string() || !value.contains("component") || !value["component"].is_string())
        return context.Error("a call needs string \"target\", \"component\" and \"method\"");
    // LoadMethod returns nothing, so a grown error count is how its failure shows. A bad argument
    // counts too, and the target is then not bound.
    const std::size_t errorsBefore = context.errors().size();
    LoadMethod(call, value, context);
    if (context.errors().size() != errorsBefore) return;
    std::string path = value["target"].get<std::string>();
    // The step keeps references to call and context, so both must stay at their addresses until it
    // has run. The path is copied, so it does not depend on the JSON value.
    context.Defer([&call, &context, path] {
        std::string error;
        GameObject* object = context.resolvePath ? context.resolvePath(path, error) : nullptr;
        if (object == nullptr) return context.Error(error.empty() ? "no object at \"" + path + "\"" : error);
        // The type is null for a "GameObject" call, which needs no component on the target.
        if (call.componentType_ != nullptr && object->GetComponent(*call.componentType_) == nullptr)
            return context.Error("\"" + path + "\" has no " + call.componentName);
        call.target = Ref<GameObject>(object);
    });
}

void PersistentCall::LoadMethod(PersistentCall& call, const nlohmann::json& value, LoadContext& context) {
    if (!value.is_object() || !value.contains("method") || !value["method"].is_string() || !value.contains("component") ||
        !value["component"].is_string())
        return context.Error("a call needs string \"component\" and \"method\"");
    call.componentName = value["component"].get<std::string>();
    call.methodName = value["method"].get<std::string>();
    call.argument = value.contains("argument") ? ReadArgument(value["argument"], context) : MethodArgument{};
    if (call.componentName == kGameObjectTarget) {
        if (call.methodName != "SetActive") return context.Error("a game object can only be wired to SetActive");
    } else {
        call.componentType_ = TypeRegistry::Find(call.componentName);
        if (call.componentType_ == nullptr) return context.Error("unknown component type \"" + call.componentName + "\"");
        call.method_ = call.componentType_->FindMethod(call.methodName, &call.methodOwner_);
        if (call.method_ == nullptr)
            return context.Error(call.componentName + " has no wired method \"" + call.methodName + "\"");
    }
}

nlohmann::json PersistentCall::Save() const {
    nlohmann::json out{{"target", target ? target->name() : std::string()}, {"component", componentName}, {"method", methodName}};
    // An empty argument is left out, and LoadMethod reads a missing one back as empty.
    if (!std::holds_alternative<std::monostate>(argument)) out["argument"] = WriteArgument(argument);
    return out;
}

void PersistentCall::CopyFrom(const PersistentCall& source, const CloneMap& map) {
    *this = source;
    // The plain copy still points at the source's target, so it is replaced by what the map gives
    // for it. If that is not a GameObject the target ends up empty, and Invoke returns early.
    target = Ref<GameObject>(dynamic_cast<GameObject*>(map.Remap(source.target.get())));
}

}  // namespace deadeye
