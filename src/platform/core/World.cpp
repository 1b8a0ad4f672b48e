// The frame recipe and object lifetimes.
#include "platform/core/World.h"

#include <algorithm>

#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace deadeye {

namespace {
World* current = nullptr;
}

World::World(std::unique_ptr<Clock> clock) : clock_(std::move(clock)), previous_(current) {
    current = this;
    Time::Reset();
    startClock_ = lastClock_ = clock_->Now();
    content_ = std::make_unique<ContentLibrary>(*this);
    scenes_ = std::make_unique<SceneDirector>(*this);
}

World::~World() {
    for (auto& system : systems_) system->Shutdown();
    routines_.StopAll();
    DestroyNow(RootObjects());
    content_.reset();
    objects_.clear();
    systems_.clear();
    current = previous_;
}

World& World::Current() { return *current; }
bool World::HasCurrent() { return current != nullptr; }

void World::Step(double seconds) {
    if (auto* manual = dynamic_cast<ManualClock*>(clock_.get())) manual->Advance(seconds);
    Frame();
}

void World::Frame() {
    const double now = clock_->Now();
    const double real = std::max(0.0, now - lastClock_);
    lastClock_ = now;
    ++Time::frameCount;
    Time::unscaledDeltaTime = static_cast<float>(real);
    Time::unscaledTime += real;
    Time::realtimeSinceStartup = now - startClock_;
    Time::deltaTime = std::min(static_cast<float>(real), Time::maximumDeltaTime) * Time::timeScale;
    Time::time += Time::deltaTime;

    RunStarts();
    RunFixedSteps();
    // Systems are walked by index: one may be added on first use while others run.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->EarlyUpdate();
    CallEach(updates_, [](Behaviour* b) { b->Update(); });
    invokes_.Run();
    routines_.ResumeTimed();
    CallEach(lateUpdates_, [](Behaviour* b) { b->LateUpdate(); });
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
    routines_.ResumeEndOfFrame();
    ProcessDestroys();
    scenes_->ApplyPendingLoad();
}

template <class F>
void World::CallEach(std::vector<Behaviour*>& list, F&& hook) {
    // Behaviours added during the pass are appended and wait for their Start.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (b->started_ && b->enabled_ && b->gameObject_->activeInHierarchy_) hook(b);
    }
}

void World::RunStarts() {
    // A Start may create objects whose Start also runs before this frame's updates.
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        Behaviour* b = starts_[i];
        b->startQueued_ = false;
        if (b->started_ || b->destroyScheduled_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        if (b->hooks_ & kHookStart) b->Start();
    }
    starts_.clear();
}

void World::RunFixedSteps() {
    const float frameDelta = Time::deltaTime;
    fixedAccumulator_ += frameDelta;
    int steps = 0;
    while (Time::fixedDeltaTime > 0 && fixedAccumulator_ >= Time::fixedDeltaTime) {
        if (steps == kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
        const float step = Time::fixedDeltaTime;
        Time::inFixedTimeStep = true;
        Time::deltaTime = step;
        Time::fixedTime += step;
        CallEach(fixedUpdates_, [](Behaviour* b) { b->FixedUpdate(); });
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(step);
        fixedAccumulator_ -= step;
        ++steps;
    }
    Time::inFixedTimeStep = false;
    Time::deltaTime = frameDelta;
}

GameObject* World::CreateGameObject(std::string name, bool dormant) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    GameObject* object = objects_.back().get();
    object->scene_ = activeScene_;
    object->dormant_ = true;
    if (!dormant) Commit(object);
    return object;
}

void World::Commit(GameObject* root) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        object->dormant_ = false;
        for (Transform* child : object->transform_->children_) stack.push_back(child->gameObject());
    }
    root->RefreshActivation();
}

void World::RegisterBehaviour(Behaviour* behaviour) {
    if (behaviour->hooks_ & kHookFixedUpdate) fixedUpdates_.push_back(behaviour);
    if (behaviour->hooks_ & kHookUpdate) updates_.push_back(behaviour);
    if (behaviour->hooks_ & kHookLateUpdate) lateUpdates_.push_back(behaviour);
}

void World::QueueStart(Behaviour* behaviour) {
    if (behaviour->started_ || behaviour->startQueued_) return;
    behaviour->startQueued_ = true;
    starts_.push_back(behaviour);
}

void World::ScheduleDestroy(Object* object, float delay) {
    if (delay > 0) {
        delayedDestroys_.push_back({Time::time + delay, Ref<Object>(object)});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->destroyScheduled_) return;
        go->destroyScheduled_ = true;
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (component->destroyScheduled_ || dynamic_cast<Transform*>(component)) return;
        component->destroyScheduled_ = true;
    }
    destroyQueue_.push_back(object);
}

void World::MarkDontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (auto* component = dynamic_cast<Component*>(object)) go = component->gameObject();
    if (go == nullptr) return;
    // Only whole trees survive a load, so the mark goes on the root.
    go->transform_->root()->gameObject()->dontDestroyOnLoad_ = true;
}

void World::ProcessDestroys() {
    for (auto& delayed : delayedDestroys_)
        if (delayed.object && Time::time >= delayed.at) {
            ScheduleDestroy(delayed.object.get(), 0);
            delayed.object.reset();
        }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });
    // OnDestroy may destroy more; keep going until the queue stays empty.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (Object* object : queue) {
            if (auto* go = dynamic_cast<GameObject*>(object)) TearDown(go);
            else if (auto* component = dynamic_cast<Component*>(object)) TearDownComponent(component);
        }
    }
    ForgetDestroyed();
}

void World::DestroyNow(const std::vector<GameObject*>& objects) {
    for (GameObject* object : objects) TearDown(object);
    ForgetDestroyed();
}

void World::TearDown(GameObject* object) {
    if (!object->IsAlive()) return;
    // Disable the whole tree first, then destroy it: OnDisable everywhere before OnDestroy.
    if (object->activeInHierarchy_) {
        object->activeSelf_ = false;
        object->RefreshActivation();
    }
    std::vector<GameObject*> tree{object};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (Transform* child : tree[i]->transform_->children_) tree.push_back(child->gameObject());
    for (GameObject* go : tree)
        for (std::size_t i = 0; i < go->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get()))
                if (b->awoken_ && (b->hooks_ & kHookOnDestroy)) b->OnDestroy();
    object->transform_->DetachFromParent();
    for (GameObject* go : tree) {
        for (auto& component : go->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(component.get())) {
                routines_.StopOwnedBy(b);
                invokes_.CancelAll(b);
            }
            component->MarkDestroyed();
        }
        go->MarkDestroyed();
    }
    anyDestroyed_ = true;
}

void World::TearDownComponent(Component* component) {
    if (!component->IsAlive()) return;
    GameObject* go = component->gameObject_;
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        if (b->enabled_ && go->activeInHierarchy_ && (b->hooks_ & kHookOnDisable)) b->OnDisable();
        if (b->awoken_ && (b->hooks_ & kHookOnDestroy)) b->OnDestroy();
        routines_.StopOwnedBy(b);
        invokes_.CancelAll(b);
    }
    component->MarkDestroyed();
    anyDestroyed_ = true;
}

void World::ForgetDestroyed() {
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    auto dead = [](Behaviour* b) { return !b->IsAlive(); };
    std::erase_if(fixedUpdates_, dead);
    std::erase_if(updates_, dead);
    std::erase_if(lateUpdates_, dead);
    std::erase_if(starts_, dead);
    for (auto& object : objects_)
        if (object->IsAlive())
            std::erase_if(object->components_, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); });
}

std::vector<GameObject*> World::Objects() const {
    std::vector<GameObject*> live;
    live.reserve(objects_.size());
    VisitObjects([&](GameObject* object) {
        live.push_back(object);
        return false;
    });
    return live;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_)
        if (object->IsAlive() && object->transform_->parent_ == nullptr) roots.push_back(object.get());
    return roots;
}

}  // namespace deadeye
