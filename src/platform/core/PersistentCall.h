// One designer-wired call of a persistent event: method M of component C on object O,
// with a fixed argument or the event's own.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Ref.h"
#include "platform/reflect/MethodArgument.h"

namespace deadeye {

class GameObject;
class TypeInfo;
struct MethodInfo;
class LoadContext;
class CloneMap;

class PersistentCall {
public:
    Ref<GameObject> target;
    std::string componentName;  // "GameObject" for the object's own SetActive
    std::string methodName;
    MethodArgument argument;    // monostate: pass the event's argument, if any

    // Calls the method when the target still exists and still has the component.
    void Invoke(const MethodArgument& eventArgument) const;

    // Reads {"target": path, "component": type, "method": name, "argument": value?}; the
    // method must exist on that type and the target must carry the component.
    static void Load(PersistentCall& call, const nlohmann::json& value, LoadContext& context);
    // Reads only {"component": type, "method": name, "argument": value?}, for calls whose target
    // is bound later by their owner (a cut-scene signal bound to a scene object at play time).
    static void LoadMethod(PersistentCall& call, const nlohmann::json& value, LoadContext& context);
    nlohmann::json Save() const;
    void CopyFrom(const PersistentCall& source, const CloneMap& map);

private:
    const TypeInfo* componentType_ = nullptr;
    const TypeInfo* methodOwner_ = nullptr;
    const MethodInfo* method_ = nullptr;
};

}  // namespace deadeye
