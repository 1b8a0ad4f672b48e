// Behaviours for lifecycle tests: a probe whose hooks record themselves and run what the test
// case scripted for its label, and a marker to look up.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/content/Scene.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"

namespace deadeye::test {

class LifecycleProbe;

// What a probe does in its hooks, after recording them.
struct LifecycleScript {
    std::function<void(LifecycleProbe&)> awake, onEnable, update, onDisable, onDestroy;
};

class LifecycleProbe : public Behaviour {
public:
    std::string label = "p";
    static inline std::vector<std::string> trace;
    static inline std::map<std::string, LifecycleScript> scripts;
    // Clears the trace and the scripts; each test starts from nothing.
    static void Reset() {
        trace.clear();
        scripts.clear();
    }

    void Awake() override { Run("Awake", &LifecycleScript::awake); }
    void OnEnable() override { Run("OnEnable", &LifecycleScript::onEnable); }
    void Start() override { Run("Start", nullptr); }
    void Update() override { Run("Update", &LifecycleScript::update); }
    void OnDisable() override { Run("OnDisable", &LifecycleScript::onDisable); }
    void OnDestroy() override { Run("OnDestroy", &LifecycleScript::onDestroy); }
    void OnSceneLoaded(const Scene&) { trace.push_back(label + ".OnSceneLoaded"); }

    static void Reflect(Reflector<LifecycleProbe>& r) {
        r.base<Behaviour>();
        r.field("label", &LifecycleProbe::label);
    }

private:
    void Run(const char* hook, std::function<void(LifecycleProbe&)> LifecycleScript::*action) {
        trace.push_back(label + "." + hook);
        if (action == nullptr) return;
        auto it = scripts.find(label);
        // A copy: the action may change the scripts.
        if (it != scripts.end() && it->second.*action) std::function<void(LifecycleProbe&)>(it->second.*action)(*this);
    }
};

class LifecycleMarker : public Behaviour {
public:
    static void Reflect(Reflector<LifecycleMarker>& r) { r.base<Behaviour>(); }
};

// The probe's own hooks, in order, out of a trace.
inline std::vector<std::string> HookTrace(const std::vector<std::string>& trace, const std::string& label) {
    std::vector<std::string> hooks;
    for (const std::string& entry : trace)
        if (entry.rfind(label + ".", 0) == 0) hooks.push_back(entry.substr(label.size() + 1));
    return hooks;
}

}  // namespace deadeye::test
