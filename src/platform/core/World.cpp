// The frame recipe and object lifetimes.
#include "platform/core/World.h"

#include <algorithm>
#include <atomic>

#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace deadeye {

namespace {
// Runs a game world frame by frame and owns its objects from creation to release. A frame moves
// the clocks, then runs starts, fixed steps, updates, rendering and destruction in a fixed order;
// when a manual clock shows that nothing would wake, a cheaper idle frame can stand in for it.
// Destruction has two stages: tear-down runs the hooks and marks objects dead, and ForgetDestroyed
// later frees them. Update lists keep their positions while a pass walks them, so removed
// behaviours leave holes that are compacted afterwards.
World* current = nullptr;
unsigned long componentChanges = 0;
}

// The previous world is remembered so that worlds can nest, and the destructor makes it current
// again. Time is shared by all worlds, so creating one resets the clocks for the outer world too.
// The clock is read before content and scenes are built, so time spent building them counts
// towards the first frame.
World::World(std::unique_ptr<Clock> clock) : clock_(std::move(clock)), previous_(current) {
    current = this;
    Time::Reset();
    startClock_ = lastClock_ = clock_->Now();
    content_ = std::make_unique<ContentLibrary>(*this);
    scenes_ = std::make_unique<SceneDirector>(*this);
}

// The world stays current until the last line, so hooks run by DestroyNow can still reach it.
// Objects are freed before the systems, which are already shut down but still exist while
// components are being destroyed.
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

// Works out the next readings without storing them, so NextFrameIdle predicts with the same
// arithmetic that AdvanceClocks applies. With a cap of 1/3, a time scale of 0.5 and a 2 second
// stall, realDelta is 2, unscaledDelta about 0.333 and delta about 0.167. A clock that steps
// backwards gives a delta of 0.
World::FrameClocks World::ClocksAt(double now) const {
    FrameClocks c{};
    // A long stall (a load, a breakpoint) must not jump real-time tweens either: both deltas
    // are capped; realtimeSinceStartup and realDeltaTime stay the wall clock.
    c.realDelta = static_cast<float>(std::max(0.0, now - lastClock_));
    c.unscaledDelta = std::min(c.realDelta, Time::maximumDeltaTime);
    c.delta = c.unscaledDelta * Time::timeScale;
    c.time = Time::time + c.delta;
    c.realtimeSinceStartup = now - startClock_;
    return c;
}

void World::AdvanceClocks(double now) {
    const FrameClocks c = ClocksAt(now);
    lastClock_ = now;
    ++Time::frameCount;
    Time::realDeltaTime = c.realDelta;
    Time::unscaledDeltaTime = c.unscaledDelta;
    // Adds up capped deltas, so after a long stall unscaledTime lags behind realtimeSinceStartup.
    Time::unscaledTime += c.unscaledDelta;
    Time::realtimeSinceStartup = c.realtimeSinceStartup;
    Time::deltaTime = c.delta;
    Time::time = c.time;
}

// A behaviour at rest does not force a frame but reports when it wants to wake. One that is on
// several lists is asked once per list, which is harmless because WakeTimes keeps the minimum. On
// a true result wake may be only partly filled and must not be used.
bool World::AnyBehaviourToRun(WakeTimes& wake) const {
    if (!starts_.empty()) return true;
    for (const auto& list : hookLists_)
        for (const Behaviour* b : list)
            if (b->started_ && b->enabled_ && b->gameObject_->activeInHierarchy_) {
                if (!b->AtRest()) return true;
                b->AddWakeTimes(wake);
            }
    return false;
}

// True if a frame advanced by this many seconds would find nothing to do. Each source either
// vetoes at once or lowers the wake times, which are compared with the predicted clocks at the
// end.
bool World::NextFrameIdle(double seconds) const {
    // Only a manual clock's next reading is known beforehand.
    if (dynamic_cast<const ManualClock*>(clock_.get()) == nullptr) return false;
    WakeTimes wake;
    if (inFrame_ || !destroyQueue_.empty() || scenes_->loadPending()) return false;
    // The systems first: a busy one (physics with bodies awake) is the common answer, and it
    // spares asking every behaviour.
    for (const auto& system : systems_) {
        if (!system->Quiescent()) return false;
        system->AddWakeTimes(wake);
    }
    if (AnyBehaviourToRun(wake)) return false;
    if (!routines_.OnlyTimedWaits(wake)) return false;
    invokes_.NextDue(wake);
    for (const DelayedDestroy& delayed : delayedDestroys_)
        if (delayed.object) wake.AtGameTime(delayed.at);
    const FrameClocks next = ClocksAt(clock_->Now() + seconds);
    // Strictly less, because work due exactly at the new time already runs in that frame: a
    // delayed destroy due at 12.5 is carried out when time reaches 12.5.
    return next.time < wake.gameTime && next.realtimeSinceStartup < wake.realTime;
}

// Does not check that the frame is idle, so the caller must first have had true from NextFrameIdle
// for the same seconds. Does nothing without a manual clock.
void World::SkipIdleFrame(double seconds) {
    auto* manual = dynamic_cast<ManualClock*>(clock_.get());
    if (manual == nullptr) return;
    manual->Advance(seconds);
    AdvanceClocks(manual->Now());
    // Without hooks this still moves fixedTime and the accumulator, so the next full frame takes
    // its fixed steps where it would have anyway.
    RunFixedSteps(false);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PassIdleEarlyUpdate();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PassIdleRender();
    routines_.ResumeEndOfFrame();
}

// Destruction waits until rendering and the end-of-frame routines are done, so objects scheduled
// during the updates stay in memory for the rest of the frame. Invokes and timed routines run
// between Update and LateUpdate, so LateUpdate sees their results.
void World::Frame() {
    AdvanceClocks(clock_->Now());
    inFrame_ = true;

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
    // What the new scene's Awakes destroyed goes now, before any Start of theirs.
    ProcessDestroys();
    inFrame_ = false;
}

template <class F>
void World::CallEach(std::vector<Behaviour*>& list, F&& hook) {
    // Behaviours added during the pass are appended and wait for their Start. Holes hold a
    // placeholder that never starts, so the pass needs no test of its own for them.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read by index on every turn, since a hook that adds a behaviour may reallocate the list.
        Behaviour* b = list[i];
        if (b->started_ && b->enabled_ && b->gameObject_->activeInHierarchy_) hook(b);
    }
}

void World::RunStarts() {
    // A Start may create objects whose Start also runs before this frame's updates.
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        Behaviour* b = starts_[i];
        if (b == nullptr) continue;
        // Cleared before the tests, so a behaviour skipped here for being inactive can be queued
        // again later.
        b->startQueued_ = false;
        if (b->started_ || b->destroyScheduled_ || b->gameObject_->destroyScheduled_ || !b->isActiveAndEnabled()) continue;
        // Set even when there is no Start hook, because CallEach passes over behaviours that have
        // not started.
        b->started_ = true;
        if (b->hooks_ & kHookStart) b->Start();
    }
    starts_.clear();
}

// Spends the frame's game time in whole steps and carries the rest over. With a step of 0.02 and
// 0.05 accumulated, two steps run and about 0.01 stays for the next frame.
void World::RunFixedSteps(bool runHooks) {
    const float frameDelta = Time::deltaTime;
    fixedAccumulator_ += frameDelta;
    int steps = 0;
    while (Time::fixedDeltaTime > 0 && fixedAccumulator_ >= Time::fixedDeltaTime) {
        // Past the limit the backlog is dropped, so slow steps cannot pile up more steps for later
        // frames.
        if (steps == kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
        // Copied because a hook may change fixedDeltaTime; the amount subtracted below must be the
        // length this step really had.
        const float step = Time::fixedDeltaTime;
        Time::inFixedTimeStep = true;
        Time::deltaTime = step;
        Time::fixedTime += step;
        if (runHooks) {
            CallEach(fixedUpdates_, [](Behaviour* b) { b->FixedUpdate(); });
            for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(step);
        }
        fixedAccumulator_ -= step;
        ++steps;
    }
    Time::inFixedTimeStep = false;
    Time::deltaTime = frameDelta;
}

GameObject* World::CreateGameObject(std::string name, bool dormant) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    GameObject* object = objects_.back().get();
    // Lets ForgetDestroyed free the object without a search; compaction there has to renumber it.
    object->worldSlot_ = objects_.size() - 1;
    object->scene_ = activeScene_;
    object->dormant_ = true;
    if (!dormant) Commit(object);
    return object;
}

void World::Commit(GameObject* root) { Commit(std::vector<GameObject*>{root}); }

// Wakes whole trees in three passes: clear the dormant mark everywhere, work out activation for
// every root, then run the hooks once. No hook runs while another of the given trees is still
// dormant.
void World::Commit(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        object->dormant_ = false;
        for (Transform* child : object->transform_->children_) stack.push_back(child->gameObject());
    }
    std::vector<GameObject*> changed;
    for (GameObject* root : roots) root->PropagateActivation(changed);
    GameObject::RunActivationHooks(changed, true);
}

namespace {
constexpr std::uint32_t kListHooks[3] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate};
// A behaviour with none of these hooks is on no update list.
constexpr std::uint32_t kAnyListHook = kHookFixedUpdate | kHookUpdate | kHookLateUpdate;

Behaviour* Hole() {
    static Behaviour placeholder;
    return &placeholder;
}
}  // namespace

// Records where the behaviour sits in each list so that Unlist needs no search. With Update and
// LateUpdate hooks and lists holding 5 and 2 entries, slots becomes 0, 5, 2; the first 0 is unused
// because the behaviour has no FixedUpdate hook.
void World::RegisterBehaviour(Behaviour* behaviour) {
    if ((behaviour->hooks_ & kAnyListHook) == 0) return;
    Listed entry{behaviour, {0, 0, 0}};
    for (int k = 0; k < 3; ++k)
        if (behaviour->hooks_ & kListHooks[k]) {
            entry.slots[k] = static_cast<std::uint32_t>(hookLists_[k].size());
            hookLists_[k].push_back(behaviour);
        }
    behaviour->listedIndex_ = static_cast<std::uint32_t>(listed_.size());
    listed_.push_back(entry);
}

// The counter is shared by all worlds and atomic, so two calls never receive the same number, even
// from different threads.
std::size_t World::NewQuerySlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

unsigned long World::anyComponentsVersion() { return componentChanges; }

// Marks as stale the queries that hold one of the object's components. currentQueries_ must equal
// the number of queries marked current, since at zero the scan is skipped.
void World::NoteChanged(const GameObject& object) const {
    ++componentChanges;
    if (currentQueries_ == 0) return;
    for (TypeQuery& query : queries_) {
        if (!query.current) continue;
        for (const auto& component : object.components_)
            if (query.holds(component.get())) {
                query.current = false;
                --currentQueries_;
                break;
            }
    }
}

void World::NoteChanged(Component* component) const {
    ++componentChanges;
    if (currentQueries_ == 0) return;
    for (TypeQuery& query : queries_)
        if (query.current && query.holds(component)) {
            query.current = false;
            --currentQueries_;
        }
}

void World::QueueStart(Behaviour* behaviour) {
    if (behaviour->started_ || behaviour->startQueued_) return;
    behaviour->startQueued_ = true;
    starts_.push_back(behaviour);
}

// Nothing is destroyed here, only queued. The delay counts game time, so it stands still while the
// time scale is 0. A zero or negative delay goes straight to the queue, and destroyScheduled_
// keeps repeated requests from queuing twice.
void World::ScheduleDestroy(Object* object, float delay) {
    auto* owner = dynamic_cast<GameObject*>(object);
    if (auto* component = dynamic_cast<Component*>(object)) owner = component->gameObject();
    if (owner != nullptr && owner->dormant_) {
        // Templates are prototypes, not objects of the scene; copies are made from them later.
        Log::Line("Destroy: '", owner->name(), "' belongs to a template, which cannot be destroyed");
        return;
    }
    if (delay > 0) {
        delayedDestroys_.push_back({Time::time + delay, Ref<Object>(object)});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->destroyScheduled_) return;
        go->destroyScheduled_ = true;
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        // A Transform cannot be destroyed on its own; the request is ignored, as the hierarchy
        // code relies on every object having one.
        if (component->destroyScheduled_ || dynamic_cast<Transform*>(component)) return;
        component->destroyScheduled_ = true;
    }
    destroyQueue_.emplace_back(object);
}

void World::MarkDontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (auto* component = dynamic_cast<Component*>(object)) go = component->gameObject();
    if (go == nullptr) return;
    // Only whole trees survive a load: a child leaves its parent (keeping its world pose)
    // rather than keeping the parent's whole tree alive.
    if (go->transform_->parent() != nullptr) go->transform_->SetParent(nullptr, true);
    go->dontDestroyOnLoad_ = true;
}

void World::ProcessDestroys() {
    for (auto& delayed : delayedDestroys_)
        if (delayed.object && Time::time >= delayed.at) {
            // A delay of 0 never appends to delayedDestroys_, so this loop's iterators stay valid.
            ScheduleDestroy(delayed.object.get(), 0);
            delayed.object.reset();
        }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });
    // OnDestroy may destroy more; keep going until the queue stays empty.
    while (!destroyQueue_.empty()) {
        // Taken out first, so that hooks append to a fresh queue and not to the one being walked.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (const Ref<Object>& entry : queue) {
            Object* object = entry.get();
            if (auto* go = dynamic_cast<GameObject*>(object)) TearDown(go);
            else if (auto* component = dynamic_cast<Component*>(object)) TearDownComponent(component);
        }
    }
    ForgetDestroyed(true);
}

void World::DestroyNow(const std::vector<GameObject*>& objects) {
    for (GameObject* object : objects) TearDown(object);
    // Inside a frame an update pass may be walking the lists.
    ForgetDestroyed(!inFrame_);
}

namespace {
// Parents come before their children: the vector grows while it is walked by index.
void CollectTree(GameObject* root, std::vector<GameObject*>& tree) {
    tree.assign(1, root);
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (Transform* child : tree[i]->transform()->children()) tree.push_back(child->gameObject());
}
}  // namespace

void World::TearDown(GameObject* object) {
    if (!object->IsAlive()) return;
    // Disable the whole tree first, then destroy it: OnDisable everywhere before OnDestroy.
    if (object->activeInHierarchy_) {
        object->activeSelf_ = false;
        object->RefreshActivation();
    }
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    for (GameObject* go : tree)
        for (std::size_t i = 0; i < go->components_.size(); ++i)
            if (auto* b = CastCache<Behaviour, Component>::Cast(go->components_[i].get()))
                if (b->IsAlive() && b->awoken_ && (b->hooks_ & kHookOnDestroy)) b->OnDestroy();
    // Children made by those hooks die with the tree (they never woke: the tree is inactive).
    CollectTree(object, tree);
    // Removes the pointer held by a parent that may outlive this tree.
    object->transform_->DetachFromParent();
    for (GameObject* go : tree) {
        for (auto& component : go->components_) {
            if (auto* b = CastCache<Behaviour, Component>::Cast(component.get())) StopOwned(b);
            component->MarkDestroyed();
        }
        go->MarkDestroyed();
        // Still active only when a hook turned it back on while it was being disabled: a
        // look-up made since then holds its components, which are freed with it.
        if (go->activeInHierarchy_) NoteChanged(*go);
        // Memory stays until ForgetDestroyed, so pointers to the object remain valid for the rest
        // of the tear-down.
        tornObjects_.push_back(go);
    }
}

void World::TearDownComponent(Component* component) {
    if (!component->IsAlive()) return;
    if (auto* b = CastCache<Behaviour, Component>::Cast(component)) {
        b->LeaveEnabled();
        if (b->awoken_ && (b->hooks_ & kHookOnDestroy)) b->OnDestroy();
        StopOwned(b);
    }
    component->MarkDestroyed();
    NoteChanged(component);
    tornComponents_.push_back(component);
}

// Called after OnDestroy, so routines and invokes started by that hook are stopped as well.
void World::StopOwned(Behaviour* behaviour) {
    routines_.StopOwnedBy(behaviour);
    invokes_.CancelAll(behaviour);
}

void World::ForgetDestroyed(bool compactLists) {
    if (tornObjects_.empty() && tornComponents_.empty()) return;
    for (Behaviour*& b : starts_)
        if (b != nullptr && !b->IsAlive()) b = nullptr;
    auto components = std::move(tornComponents_);
    tornComponents_.clear();
    // Single components go before whole objects: their owner may be in the second group and must
    // still exist here. Erasing them from it also keeps the object loop from unlisting them twice.
    for (Component* component : components) {
        if (auto* b = CastCache<Behaviour, Component>::Cast(component)) Unlist(b);
        // Until now the object still listed it among its components.
        NoteChanged(component);
        std::erase_if(component->gameObject_->components_,
                      [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
    }
    auto objects = std::move(tornObjects_);
    tornObjects_.clear();
    // Every behaviour is unlisted before any object is freed, because Unlist writes to the
    // behaviour it moves, which may belong to another object in this batch.
    for (GameObject* object : objects)
        for (auto& component : object->components_)
            if (auto* b = CastCache<Behaviour, Component>::Cast(component.get())) Unlist(b);
    for (GameObject* object : objects) objects_[object->worldSlot_].reset();
    objectHoles_ += objects.size();
    // Compacts only when more than half the slots are empty: with 10 slots, 5 holes stay and a
    // sixth triggers it.
    if (objectHoles_ * 2 > objects_.size()) {
        std::erase(objects_, nullptr);
        for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldSlot_ = i;
        objectHoles_ = 0;
    }
    if (compactLists) CompactLists();
}

void World::Unlist(Behaviour* behaviour) {
    if ((behaviour->hooks_ & kAnyListHook) == 0) return;
    const std::uint32_t index = behaviour->listedIndex_;
    for (int k = 0; k < 3; ++k)
        if (behaviour->hooks_ & kListHooks[k]) {
            // Overwritten in place, so a pass walking the list neither skips nor repeats a
            // neighbour.
            hookLists_[k][listed_[index].slots[k]] = Hole();
            ++hookListHoles_;
        }
    // The last entry fills the gap and is told its new index. If this is the last entry, it is
    // copied onto itself and then popped.
    listed_[index] = listed_.back();
    listed_[index].behaviour->listedIndex_ = index;
    listed_.pop_back();
}

// Must not run while a pass walks the lists, since positions shift. With 40 entries in total, 20
// holes are left alone and 21 are removed. The remaining behaviours keep their order, and their
// recorded slots are rewritten to match.
void World::CompactLists() {
    std::size_t listed = 0;
    for (const auto& list : hookLists_) listed += list.size();
    if (hookListHoles_ * 2 <= listed) return;
    for (int k = 0; k < 3; ++k) {
        std::erase(hookLists_[k], Hole());
        for (std::size_t i = 0; i < hookLists_[k].size(); ++i)
            listed_[hookLists_[k][i]->listedIndex_].slots[k] = static_cast<std::uint32_t>(i);
    }
    hookListHoles_ = 0;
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

// Leaves out empty slots and objects torn down but not yet freed, yet includes dormant roots, so
// the destructor tears down templates too. The result is a copy, which hooks that create objects
// cannot disturb.
std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_)
        if (object && object->IsAlive() && object->transform_->parent_ == nullptr) roots.push_back(object.get());
    return roots;
}

}  // namespace deadeye
