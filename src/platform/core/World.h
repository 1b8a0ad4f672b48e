// The running engine: owns every object, runs the frame recipe and the schedulers.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/CastCache.h"
#include "platform/core/Clock.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/InvokeScheduler.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Ref.h"

namespace deadeye {

class SceneDirector;
class ContentLibrary;

class World {
public:
    // Becomes the current world until destroyed. Time restarts at zero.
    explicit World(std::unique_ptr<Clock> clock = std::make_unique<ManualClock>());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // One frame, advanced by the real time the clock reports since the previous frame.
    void Frame();
    // Advances a manual clock by seconds and runs one frame.
    void Step(double seconds);
    Clock& clock() { return *clock_; }

    // Whether the next Step(seconds) would run no hook and change nothing but the clocks and
    // what systems do on the clocks alone: no behaviour to start or update, no destroy or
    // scene load due, every system quiescent, and no routine, delayed call or wake time of a
    // behaviour or system falling in it.
    bool NextFrameIdle(double seconds) const;
    // Passes such a frame: the clocks, the frame count and the fixed-step times advance exactly
    // as Step(seconds) would advance them, and each system does its clock-driven work as the
    // frame would, in the frame's order (every system's early part, then every system's
    // end-of-frame part); nothing else runs. Only after NextFrameIdle said so.
    void SkipIdleFrame(double seconds);

    // A new object at the root; a dormant one waits for Commit before any hook runs.
    GameObject* CreateGameObject(std::string name, bool dormant = false);
    // Wakes staged trees: every object takes its active state first, then Awake and OnEnable
    // run in tree order where it is active, so look-ups from Awake see the whole trees.
    void Commit(GameObject* root);
    void Commit(const std::vector<GameObject*>& roots);
    void ScheduleDestroy(Object* object, float delay);
    void MarkDontDestroyOnLoad(Object* object);
    // Tears down now; only for the world's own scene unloads and shut-down.
    void DestroyNow(const std::vector<GameObject*>& objects);
    // True while a frame runs its hooks, systems and end-of-frame steps.
    bool inFrame() const { return inFrame_; }

    // Live, committed objects in creation order.
    std::vector<GameObject*> Objects() const;
    // Visits the live, committed objects in creation order without copying the list; stops
    // when the visitor returns true. The visitor must not create or destroy objects.
    template <class F> void VisitObjects(F&& visit) const;
    std::vector<GameObject*> RootObjects() const;
    // The components of type T on live, committed, active objects, in creation order of the
    // objects and then in component order; the first of them. Answered from a record per type
    // that is kept until an object holding such a component changes.
    template <class T> T* FindObjectOfType() const;
    template <class T> std::vector<T*> FindObjectsOfType() const;

    RoutineScheduler& routines() { return routines_; }
    InvokeScheduler& invokes() { return invokes_; }
    SceneDirector& scenes() { return *scenes_; }
    ContentLibrary& content() { return *content_; }

    // Systems run in the order they were added.
    template <class T, class... Args> T& AddSystem(Args&&... args);
    template <class T> T* GetSystem() const;

    // Fixed steps run per frame at most; a longer frame drops the rest of its backlog.
    static constexpr int kMaxFixedStepsPerFrame = 8;

    // The scene handle new objects go to.
    int activeSceneHandle() const { return activeScene_; }
    void set_activeSceneHandle(int handle) { activeScene_ = handle; }
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Rises whenever an object anywhere is created, destroyed, activated or deactivated, or
    // gains or loses a component, so that what was worked out from objects' components can
    // tell that it still holds.
    static unsigned long anyComponentsVersion();

private:
    friend class GameObject;
    friend class Behaviour;
    void RegisterBehaviour(Behaviour* behaviour);
    // What FindObjectsOfType answers may have changed for the types this object's components
    // (or this one component) have: it was created, destroyed, activated, deactivated, or
    // gained or lost a component.
    void NoteChanged(const GameObject& object) const;
    void NoteChanged(Component* component) const;
    void QueueStart(Behaviour* behaviour);
    // The clock values a frame that reads `now` from the clock gives.
    struct FrameClocks {
        double time, realtimeSinceStartup;
        float realDelta, unscaledDelta, delta;
    };
    FrameClocks ClocksAt(double now) const;
    void AdvanceClocks(double now);
    // Behaviours listed for a frame hook, started, enabled and active: true when one is not at
    // rest; the wake times of those at rest are added.
    bool AnyBehaviourToRun(WakeTimes& wake) const;
    void RunStarts();
    // With runHooks false only the fixed-step times advance (an idle frame).
    void RunFixedSteps(bool runHooks = true);
    template <class F> void CallEach(std::vector<Behaviour*>& list, F&& hook);
    void ProcessDestroys();
    void TearDown(GameObject* object);
    void TearDownComponent(Component* component);
    void StopOwned(Behaviour* behaviour);
    // Frees what was torn down. Update lists keep holes while a pass may walk them and are
    // compacted once holes are many, so a frame that destroys a few objects stays cheap.
    void ForgetDestroyed(bool compactLists);
    void Unlist(Behaviour* behaviour);
    void CompactLists();
    // The found components of type T (as T*), brought up to date first.
    template <class T> const std::vector<void*>& QueryOfType() const;
    template <class T> static std::size_t QuerySlot();
    static std::size_t NewQuerySlot();

    std::unique_ptr<Clock> clock_;
    double lastClock_ = 0;
    double startClock_ = 0;
    double fixedAccumulator_ = 0;
    World* previous_ = nullptr;

    // Creation order; a freed object leaves a null until the list is compacted.
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::size_t objectHoles_ = 0;
    // Fixed update, update and late update; a destroyed behaviour leaves a placeholder that
    // never starts.
    std::vector<Behaviour*> hookLists_[3];
    // Where each listed behaviour sits in those lists (Behaviour::listedIndex_ points here),
    // kept beside the behaviour rather than in it so the update pass touches less memory.
    struct Listed {
        Behaviour* behaviour;
        std::uint32_t slots[3];
    };
    std::vector<Listed> listed_;
    std::size_t hookListHoles_ = 0;
    std::vector<Behaviour*>& fixedUpdates_ = hookLists_[0];
    std::vector<Behaviour*>& updates_ = hookLists_[1];
    std::vector<Behaviour*>& lateUpdates_ = hookLists_[2];
    std::vector<Behaviour*> starts_;
    // References, so that an entry torn down early (by an unload) is skipped, not read.
    std::vector<Ref<Object>> destroyQueue_;
    struct DelayedDestroy {
        double at;
        Ref<Object> object;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    // Torn down and waiting to be freed: whole objects, and components of live objects.
    std::vector<GameObject*> tornObjects_;
    std::vector<Component*> tornComponents_;
    bool inFrame_ = false;

    // FindObjectsOfType's answer for one type, valid until a change it may hold is noted.
    struct TypeQuery {
        bool (*holds)(Component*) = nullptr;
        bool current = false;
        std::vector<void*> found;
    };
    // Indexed by the type's slot; `currentQueries_` counts the current ones, so that noting
    // changes costs nothing while no query is kept (a scene load).
    mutable std::vector<TypeQuery> queries_;
    mutable std::size_t currentQueries_ = 0;

    RoutineScheduler routines_;
    InvokeScheduler invokes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unique_ptr<ContentLibrary> content_;
    std::unique_ptr<SceneDirector> scenes_;
    int activeScene_ = 0;
    bool quitRequested_ = false;
};

template <class F>
void World::VisitObjects(F&& visit) const {
    for (const auto& object : objects_)
        if (object && object->IsAlive() && !object->dormant_ && visit(object.get())) return;
}

template <class T>
std::size_t World::QuerySlot() {
    static const std::size_t slot = NewQuerySlot();
    return slot;
}

template <class T>
const std::vector<void*>& World::QueryOfType() const {
    const std::size_t slot = QuerySlot<T>();
    if (slot >= queries_.size()) queries_.resize(slot + 1);
    TypeQuery& query = queries_[slot];
    if (!query.current) {
        query.holds = [](Component* c) { return CastCache<T, Component>::Cast(c) != nullptr; };
        query.found.clear();
        VisitObjects([&](GameObject* object) {
            if (object->activeInHierarchy())
                for (const auto& c : object->components())
                    if (T* t = CastCache<T, Component>::Cast(c.get())) query.found.push_back(t);
            return false;
        });
        query.current = true;
        ++currentQueries_;
    }
    return query.found;
}

template <class T>
T* World::FindObjectOfType() const {
    const std::vector<void*>& found = QueryOfType<T>();
    return found.empty() ? nullptr : static_cast<T*>(found.front());
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
    const std::vector<void*>& found = QueryOfType<T>();
    std::vector<T*> typed;
    typed.reserve(found.size());
    for (void* t : found) typed.push_back(static_cast<T*>(t));
    return typed;
}

template <class T, class... Args>
T& World::AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *system;
    systems_.push_back(std::move(system));
    return added;
}

template <class T>
T* World::GetSystem() const {
    for (const auto& system : systems_)
        if (auto* found = CastCache<T, EngineSystem>::Cast(system.get())) return found;
    return nullptr;
}

// The first active component of type T in the loaded scenes.
template <class T> T* FindObjectOfType() { return World::Current().FindObjectOfType<T>(); }
template <class T> std::vector<T*> FindObjectsOfType() { return World::Current().FindObjectsOfType<T>(); }

}  // namespace deadeye
