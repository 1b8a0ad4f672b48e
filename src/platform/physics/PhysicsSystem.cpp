// Keeping the collider and body tables in step with the transforms, answering queries from
// the collider tree, and advancing the simulation in the fixed step.
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BodyJoint.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace deadeye {

namespace {

bool Near(const Vector3& a, const Vector3& b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vector3(1e-4f))); }
bool Near(const Quaternion& a, const Quaternion& b) { return std::abs(glm::dot(a, b)) >= 1.f - 1e-6f; }

bool SameSize(const BodyShape& a, const BodyShape& b) {
    return a.kind == b.kind && Near(a.halfExtents, b.halfExtents) && std::abs(a.radius - b.radius) <= 1e-4f &&
           std::abs(a.halfSegment - b.halfSegment) <= 1e-4f;
}

// The same value bit for bit, and a number: handing the simulation such a speed again would
// change nothing (a speed that is not a number always counts as new to it).
bool SameSpeed(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0 && a == b; }

bool SameShapes(const std::vector<BodyShape>& a, const std::vector<BodyShape>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameSize(a[i], b[i]) || !Near(a[i].position, b[i].position) || !Near(a[i].rotation, b[i].rotation))
            return false;
    return true;
}

// A world volume placed relative to a body's origin.
BodyShape Relative(const WorldShape& shape, const Vector3& origin, const Quaternion& rotation) {
    const Quaternion toLocal = glm::inverse(rotation);
    BodyShape local;
    local.kind = shape.kind;
    local.position = toLocal * (shape.center - origin);
    // A sphere is the same however it is turned: giving it the body's turn would make a
    // rolling ball look like a new shape every step (and so never let it sleep).
    local.rotation = shape.kind == ShapeKind::Sphere ? Quat::identity : toLocal * shape.rotation;
    local.halfExtents = shape.halfExtents;
    local.radius = shape.radius;
    local.halfSegment = shape.halfSegment;
    return local;
}

// A fingerprint of the transform's ancestors, cheaper to take than a search for components.
std::size_t ParentChain(const Transform& transform) {
    std::size_t chain = 0;
    for (const Transform* t = transform.parent(); t != nullptr; t = t->parent())
        chain = chain * 1000003u ^ std::hash<const Transform*>{}(t);
    return chain;
}

// Colliders on an object that walks or is animated, or below one, move with a character
// (its hit volumes, later its ragdoll): they are never still level geometry.
bool PartOfCharacter(const Transform& transform) {
    for (const Transform* t = &transform; t != nullptr; t = t->parent())
        if (t->GetComponent<CharacterController>() != nullptr || t->GetComponent<Animator>() != nullptr) return true;
    return false;
}

}  // namespace

PhysicsSystem::PhysicsSystem(std::unique_ptr<PhysicsBackend> backend) : backend_(std::move(backend)) {
    backend_->SetGravity(gravity_);
}

PhysicsSystem::~PhysicsSystem() {
    for (Entry& entry : entries_) {
        entry.collider->system_ = nullptr;
        entry.collider->slot_ = -1;
    }
    for (Rigidbody* body : bodies_) {
        body->system_ = nullptr;
        body->slot_ = -1;
        body->body_ = 0;
    }
    for (BodyJoint* joint : joints_) {
        joint->system_ = nullptr;
        joint->slot_ = -1;
        joint->joint_ = 0;
    }
}

PhysicsSystem& PhysicsSystem::Of(World& world) {
    if (auto* existing = world.GetSystem<PhysicsSystem>()) return *existing;
    return world.AddSystem<PhysicsSystem>();
}

void PhysicsSystem::set_gravity(const Vector3& gravity) {
    gravity_ = gravity;
    backend_->SetGravity(gravity);
}

// --- tables ---------------------------------------------------------------------------

void PhysicsSystem::Add(Collider* collider) {
    if (collider->slot_ >= 0) return;
    collider->slot_ = static_cast<int>(entries_.size());
    entries_.push_back({});
    entries_.back().collider = collider;
    entries_.back().transform = collider->transform();
    entries_.back().character = dynamic_cast<CharacterController*>(collider) != nullptr;
    bounds_.emplace_back();
    membershipChanged_ = true;
    partsStale_ = true;
}

void PhysicsSystem::Remove(Collider* collider) {
    const int slot = collider->slot_;
    if (slot < 0) return;
    const auto index = static_cast<std::size_t>(slot);
    if (entries_[index].scenery) ++sceneryVersion_;
    DropStaticBody(entries_[index]);
    if (index + 1 != entries_.size()) {
        entries_[index] = entries_.back();
        bounds_[index] = bounds_.back();
        entries_[index].collider->slot_ = slot;
    }
    entries_.pop_back();
    bounds_.pop_back();
    collider->slot_ = -1;
    membershipChanged_ = true;
    partsStale_ = true;
}

void PhysicsSystem::MarkShapeChanged(Collider* collider) {
    if (collider->slot_ < 0) return;
    entries_[static_cast<std::size_t>(collider->slot_)].stale = true;
    shapesChanged_ = true;
    // The trigger flag may have changed, and with it whether the collider shapes its body.
    partsStale_ = true;
}

void PhysicsSystem::Add(Rigidbody* body) {
    if (body->slot_ >= 0) return;
    body->slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(body);
    body->body_ = 0;
    body->sleeping_ = false;
    body->shapes_.clear();
    ownersStale_ = true;
    partsStale_ = true;
    contactTracker_.BodiesChanged();
}

void PhysicsSystem::Remove(Rigidbody* body) {
    const int slot = body->slot_;
    if (slot < 0) return;
    if (body->body_ != 0) {
        SetSimulated(body->body_, {});
        backend_->RemoveBody(body->body_);
    }
    body->body_ = 0;
    body->sleeping_ = false;
    const auto index = static_cast<std::size_t>(slot);
    if (index + 1 != bodies_.size()) {
        bodies_[index] = bodies_.back();
        bodies_[index]->slot_ = slot;
    }
    bodies_.pop_back();
    body->slot_ = -1;
    ownersStale_ = true;
    partsStale_ = true;
    contactTracker_.BodiesChanged();
}

void PhysicsSystem::Add(BodyJoint* joint) {
    if (joint->slot_ >= 0) return;
    joint->slot_ = static_cast<int>(joints_.size());
    joints_.push_back(joint);
    joint->joint_ = 0;
}

void PhysicsSystem::Remove(BodyJoint* joint) {
    const int slot = joint->slot_;
    if (slot < 0) return;
    if (joint->joint_ != 0) backend_->RemoveJoint(joint->joint_);
    joint->joint_ = 0;
    const auto index = static_cast<std::size_t>(slot);
    if (index + 1 != joints_.size()) {
        joints_[index] = joints_.back();
        joints_[index]->slot_ = slot;
    }
    joints_.pop_back();
    joint->slot_ = -1;
}

bool PhysicsSystem::RefreshEntry(std::size_t i) {
    Entry& entry = entries_[i];
    const unsigned long version = entry.transform->poseVersion();
    const bool poseChanged = version != entry.poseVersion;
    const bool fresh = entry.stale;
    const bool wasPart = IsPart(entry);
    bool moved = false;
    if (entry.stale || poseChanged) {
        entry.shape = entry.collider->worldShape();
        // A volume placed at a non-finite position (a fault in game code) is hit by
        // nothing and must not spoil the tree for the others.
        const Bounds bounds = entry.shape.bounds();
        entry.finite = Vec3::IsFinite(bounds.center) && Vec3::IsFinite(bounds.extents);
        bounds_[i] = entry.finite ? bounds : Bounds{};
        entry.poseVersion = version;
        ++entry.shapeVersion;
        entry.stale = false;
        entry.simulationStale = true;
        moved = true;
    }
    // Re-parenting moves a transform, so only after a pose change can the chain of
    // parents, and with it the owning body, have changed.
    if (poseChanged || ownersStale_) {
        // While no transform anywhere has changed its parent, the chain is the one last taken.
        const unsigned long parents = Transform::anyParentVersion();
        const std::size_t chain = parents == entry.parentsSeen ? entry.parentChain : ParentChain(*entry.transform);
        entry.parentsSeen = parents;
        if (chain != entry.parentChain || ownersStale_ || fresh) {
            Rigidbody* owner = entry.collider->attachedRigidbody();
            // A body found afresh may stand where a gone one stood: its relative shape is redone.
            entry.relativeOwner = nullptr;
            if (owner != entry.owner) {
                // A collider that joins or leaves a body gives up or takes back its own static body.
                entry.owner = owner;
                entry.simulationStale = true;
                partsStale_ = true;
                ++tablesVersion_;
            }
            entry.inCharacter = PartOfCharacter(*entry.transform);
        }
        entry.parentChain = chain;
    }
    // Navigation is baked again only when a volume joins, leaves or changes in the scenery.
    const bool scenery = entry.owner == nullptr && !entry.character && !entry.inCharacter && entry.finite &&
                         !entry.collider->isTrigger();
    if (scenery != entry.scenery || (scenery && moved)) ++sceneryVersion_;
    entry.scenery = scenery;
    if (moved) ++tablesVersion_;
    if (IsPart(entry) != wasPart) partsStale_ = true;
    // A collider of a body has no static body to catch up with, however it moves.
    if (entry.simulationStale && (entry.staticBody != 0 || NeedsStaticBody(entry))) staticBodiesStale_ = true;
    return moved;
}

void PhysicsSystem::SyncQueries() {
    const unsigned long poses = Transform::anyPoseVersion();
    if (!membershipChanged_ && !shapesChanged_ && !ownersStale_ && poses == seenPoses_ && !treeWorn_) return;
    seenPoses_ = poses;
    movedEntries_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Most colliders of a level never move: they are passed over at the cost of one look.
        const Entry& entry = entries_[i];
        if (!entry.stale && !ownersStale_ && entry.transform->poseVersion() == entry.poseVersion) continue;
        if (RefreshEntry(i)) movedEntries_.push_back(static_cast<std::int32_t>(i));
    }
    if (membershipChanged_ || shapesChanged_) {
        // Only a collider coming, going or changing its settings can make or unmake a trigger.
        triggers_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].collider->isTrigger()) triggers_.push_back(i);
    }
    ownersStale_ = false;
    shapesChanged_ = false;
    if (membershipChanged_ || treeWorn_ || refitsSinceBuild_ >= kRefitsBeforeRebuild) {
        ++tablesVersion_;
        tree_.Build(bounds_);
        membershipChanged_ = false;
        treeWorn_ = false;
        refitsSinceBuild_ = 0;
        singleRefitsSinceBuild_ = 0;
    } else if (!movedEntries_.empty()) {
        tree_.Refit(movedEntries_, bounds_);
        ++refitsSinceBuild_;
    }
}

void PhysicsSystem::SyncMoved(const Collider* mover) {
    if (mover->slot_ < 0 || mover->system_ != this) return;
    if (membershipChanged_ || shapesChanged_ || ownersStale_ || treeWorn_) return;
    const unsigned long poses = Transform::anyPoseVersion();
    if (poses == seenPoses_) return;
    // Every pose change bumps the global count and one transform's own count, so when the
    // mover's transform accounts for the whole rise, nothing else has moved (not even a
    // child of it). Otherwise the next query brings every entry up to date.
    const Transform& moved = *mover->transform();
    const Entry& own = entries_[static_cast<std::size_t>(mover->slot_)];
    if (moved.poseVersion() - own.poseVersion != poses - seenPoses_) return;
    for (const auto& component : mover->gameObject()->components()) {
        const auto* collider = CastCache<const Collider, Component>::Cast(component.get());
        if (collider == nullptr || collider->slot_ < 0 || collider->system_ != this) continue;
        const auto slot = static_cast<std::size_t>(collider->slot_);
        if (RefreshEntry(slot)) {
            tree_.Refit(static_cast<std::int32_t>(slot), bounds_);
            ++singleRefitsSinceBuild_;
        }
    }
    seenPoses_ = poses;
    // Single refits keep boxes exact but the tree's shape drifts from what a build would
    // make of the new positions; rebuild once movers have made a few rounds each.
    if (singleRefitsSinceBuild_ > kSingleRefitsPerEntry * entries_.size() + kRefitsBeforeRebuild) treeWorn_ = true;
}

// --- queries --------------------------------------------------------------------------

bool PhysicsSystem::HitsTriggers(QueryTriggerInteraction triggers) const {
    return triggers == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers
                                                          : triggers == QueryTriggerInteraction::Collide;
}

bool PhysicsSystem::Accepts(const Entry& entry, unsigned layerMask, bool hitTriggers) const {
    if (!entry.finite) return false;
    const int layer = entry.collider->gameObject()->layer();
    if (layer < 0 || layer > 31 || ((layerMask >> layer) & 1u) == 0) return false;
    return hitTriggers || !entry.collider->isTrigger();
}

RaycastHit PhysicsSystem::MakeHit(const Entry& entry, const Vector3& origin, const Vector3& unit, float distance,
                                  const Vector3& normal) {
    RaycastHit hit;
    hit.collider = entry.collider;
    hit.rigidbody = entry.owner;
    hit.transform = entry.collider->transform();
    hit.point = origin + unit * distance;
    hit.normal = normal;
    hit.distance = distance;
    return hit;
}

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, unsigned layerMask,
                            QueryTriggerInteraction triggers, RaycastHit& hit) {
    const float length = glm::length(direction);
    if (!(length > 0.f) || !(maxDistance >= 0.f)) return false;
    SyncQueries();
    const Vector3 unit = direction / length;
    const bool hitTriggers = HitsTriggers(triggers);
    int nearest = -1;
    float nearestDistance = 0.f;
    Vector3 nearestNormal{0.f};
    tree_.Ray(origin, unit, maxDistance, [&](std::int32_t item, float& reach) {
        const Entry& entry = entries_[static_cast<std::size_t>(item)];
        if (!Accepts(entry, layerMask, hitTriggers)) return;
        float distance = 0.f;
        Vector3 normal{0.f};
        if (!entry.shape.Raycast(origin, unit, reach, distance, normal)) return;
        reach = distance;
        nearest = item;
        nearestDistance = distance;
        nearestNormal = normal;
    });
    if (nearest < 0) return false;
    hit = MakeHit(entries_[static_cast<std::size_t>(nearest)], origin, unit, nearestDistance, nearestNormal);
    return true;
}

bool PhysicsSystem::Sweep(const Vector3& a, const Vector3& b, float radius, const Vector3& direction, float maxDistance,
                          unsigned layerMask, QueryTriggerInteraction triggers, RaycastHit& hit) {
    const float length = glm::length(direction);
    if (!(length > 0.f) || !(maxDistance >= 0.f) || !(radius >= 0.f) || !Vec3::IsFinite(a) || !Vec3::IsFinite(b))
        return false;
    SyncQueries();
    const Vector3 unit = direction / length;
    const bool hitTriggers = HitsTriggers(triggers);
    // The volume's box swept along the ray holds everything the volume can touch.
    const Vector3 low = glm::min(a, b) - Vector3(radius), high = glm::max(a, b) + Vector3(radius);
    const Bounds reach{(low + high) * 0.5f, (high - low) * 0.5f};
    int nearest = -1;
    RaycastHit found;
    tree_.Ray(reach.center, unit, maxDistance, [&](std::int32_t item, float& limit) {
        const Entry& entry = entries_[static_cast<std::size_t>(item)];
        if (!Accepts(entry, layerMask, hitTriggers)) return;
        float distance = 0.f;
        Vector3 normal{0.f}, point{0.f};
        if (!entry.shape.Sweep(a, b, radius, unit, limit, distance, normal, point)) return;
        limit = distance;
        nearest = item;
        found = MakeHit(entry, point, unit, 0.f, normal);
        found.distance = distance;
    }, reach.extents);
    if (nearest < 0) return false;
    hit = found;
    return true;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                  unsigned layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    const float length = glm::length(direction);
    if (!(length > 0.f) || !(maxDistance >= 0.f)) return hits;
    SyncQueries();
    const Vector3 unit = direction / length;
    const bool hitTriggers = HitsTriggers(triggers);
    tree_.Ray(origin, unit, maxDistance, [&](std::int32_t item, float&) {
        const Entry& entry = entries_[static_cast<std::size_t>(item)];
        if (!Accepts(entry, layerMask, hitTriggers)) return;
        float distance = 0.f;
        Vector3 normal{0.f};
        if (!entry.shape.Raycast(origin, unit, maxDistance, distance, normal)) return;
        hits.push_back(MakeHit(entry, origin, unit, distance, normal));
    });
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const Vector3& centre, float radius, unsigned layerMask,
                                                    QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    if (!(radius >= 0.f)) return found;
    SyncQueries();
    const bool hitTriggers = HitsTriggers(triggers);
    tree_.Overlap(Bounds{centre, Vector3(radius)}, [&](std::int32_t item) {
        const Entry& entry = entries_[static_cast<std::size_t>(item)];
        if (Accepts(entry, layerMask, hitTriggers) && entry.shape.OverlapsSphere(centre, radius))
            found.push_back(entry.collider);
    });
    return found;
}

std::vector<Collider*> PhysicsSystem::CollidersNear(const Bounds& box) {
    SyncQueries();
    std::vector<Collider*> found;
    tree_.Overlap(box, [&](std::int32_t item) { found.push_back(entries_[static_cast<std::size_t>(item)].collider); });
    return found;
}

std::vector<WorldShape> PhysicsSystem::SceneryShapes() {
    SyncQueries();
    std::vector<WorldShape> shapes;
    for (const Entry& entry : entries_)
        if (entry.scenery) shapes.push_back(entry.shape);
    return shapes;
}

WorldShape PhysicsSystem::ShapeOf(const Collider* collider) {
    if (collider->slot_ < 0 || collider->system_ != this) return collider->worldShape();
    SyncQueries();
    return entries_[static_cast<std::size_t>(collider->slot_)].shape;
}

// --- simulation -----------------------------------------------------------------------

void PhysicsSystem::FixedStep(float step) {
    SyncSimulation(step);
    backend_->Step(step);
    WriteBack();
    DeliverContacts();
}

Collider* PhysicsSystem::ColliderOf(PhysicsBackend::BodyId body, int part) const {
    if (body >= simulated_.size()) return nullptr;
    const Simulated& found = simulated_[body];
    if (found.body < 0) return found.collider;
    const auto& parts = gatheredColliders_[static_cast<std::size_t>(found.body)];
    if (parts.empty()) return nullptr;
    return parts[part >= 0 && static_cast<std::size_t>(part) < parts.size() ? static_cast<std::size_t>(part) : 0];
}

Vector3 PhysicsSystem::VelocityOf(PhysicsBackend::BodyId body) const {
    if (body >= simulated_.size() || simulated_[body].body < 0) return Vec3::zero;
    return stepVelocities_[static_cast<std::size_t>(simulated_[body].body)];
}

void PhysicsSystem::DeliverContacts() {
    backend_->Contacts(contacts_);
    for (const BodyContact& contact : contacts_) {
        Collider* first = ColliderOf(contact.first, contact.firstPart);
        Collider* second = ColliderOf(contact.second, contact.secondPart);
        if (first == nullptr || second == nullptr || first == second) continue;
        const ContactTracker::Touching point{contact.pointOnFirst, contact.pointOnSecond, contact.normalOnSecond,
                                             contact.separation};
        contactTracker_.Touch(first, second, false, &point, VelocityOf(contact.first), VelocityOf(contact.second));
    }
    FindTriggerOverlaps();
    contactTracker_.Deliver();
}

void PhysicsSystem::FindTriggerOverlaps() {
    // A scene without triggers skips bringing the tables up to date here. The list of
    // triggers is only sure once the tables have taken in colliders that came or changed.
    const bool anyTrigger = membershipChanged_ || shapesChanged_
                                ? std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.collider->isTrigger(); })
                                : !triggers_.empty();
    if (!anyTrigger) return;
    // The bodies have just been moved by the simulation.
    SyncQueries();
    if (tablesVersion_ != triggerTouchesTables_) {
        triggerTouches_.clear();
        triggerTouchesTables_ = tablesVersion_;
        SearchTriggerOverlaps();
    }
    const Vector3 still{0.f};
    for (const auto& [trigger, other] : triggerTouches_) contactTracker_.Touch(trigger, other, true, nullptr, still, still);
}

void PhysicsSystem::SearchTriggerOverlaps() {
    const auto moves = [](const Entry& entry) { return entry.owner != nullptr || entry.character; };
    for (const std::size_t i : triggers_) {
        const Entry& trigger = entries_[i];
        if (!trigger.finite) continue;
        tree_.Overlap(bounds_[i], [&](std::int32_t item) {
            const auto j = static_cast<std::size_t>(item);
            const Entry& other = entries_[j];
            if (j == i || !other.finite) return;
            // Two triggers make one pair, found from the first of them.
            if (other.collider->isTrigger() && j < i) return;
            // Still scenery inside a still trigger touches nothing anyone waits for.
            if (!moves(trigger) && !moves(other)) return;
            if (trigger.owner != nullptr && trigger.owner == other.owner) return;
            if (!trigger.shape.Overlaps(other.shape)) return;
            triggerTouches_.emplace_back(trigger.collider, other.collider);
        });
    }
}

void PhysicsSystem::DropStaticBody(Entry& entry) {
    if (entry.staticBody == 0) return;
    SetSimulated(entry.staticBody, {});
    backend_->RemoveBody(entry.staticBody);
    entry.staticBody = 0;
}

bool PhysicsSystem::IsPart(const Entry& entry) {
    return entry.owner != nullptr && !entry.collider->isTrigger() && entry.finite;
}

bool PhysicsSystem::NeedsStaticBody(const Entry& entry) {
    return entry.owner == nullptr && !entry.collider->isTrigger() && entry.finite;
}

void PhysicsSystem::SyncStaticBody(Entry& entry) {
    entry.simulationStale = false;
    if (!NeedsStaticBody(entry)) {
        DropStaticBody(entry);
        return;
    }
    // The body sits where the volume is; its one shape sits at the body's origin.
    const BodyShape shape = Relative(entry.shape, entry.shape.center, entry.shape.rotation);
    const BodyPose pose{entry.shape.center, entry.shape.rotation};
    if (entry.staticBody == 0) {
        entry.staticBody = backend_->AddBody({shape}, BodySettings{}, pose);
        SetSimulated(entry.staticBody, {entry.collider, -1});
    } else {
        if (!SameSize(shape, entry.staticShape)) backend_->SetShapes(entry.staticBody, {shape});
        backend_->SetPose(entry.staticBody, pose);
    }
    entry.staticShape = shape;
}

const BodyShape& PhysicsSystem::RelativeToOwner(Entry& entry, bool& redone) {
    const Transform& owner = *entry.owner->transform();
    redone = entry.relativeOwner != entry.owner || entry.relativeShape != entry.shapeVersion ||
             entry.relativeOwnerPose != owner.poseVersion();
    if (redone) {
        entry.relative = Relative(entry.shape, owner.position(), owner.rotation());
        entry.relativeOwner = entry.owner;
        entry.relativeShape = entry.shapeVersion;
        entry.relativeOwnerPose = owner.poseVersion();
    }
    return entry.relative;
}

void PhysicsSystem::SyncRigidbody(Rigidbody& body, const std::vector<BodyShape>& shapes, bool shapesMoved, float step) {
    Transform& t = *body.transform();
    // Read only when handed over: a body at rest is not.
    const auto pose = [&t] { return BodyPose{t.position(), t.rotation()}; };
    if (body.body_ == 0) {
        body.body_ = backend_->AddBody(shapes, body.Settings(), pose());
        body.shapes_ = shapes;
        body.settingsChanged_ = false;
        body.heldKnown_ = false;
    } else {
        if ((shapesMoved || shapes.size() != body.shapes_.size()) && !SameShapes(shapes, body.shapes_)) {
            backend_->SetShapes(body.body_, shapes);
            body.shapes_ = shapes;
            body.heldKnown_ = false;
        }
        if (body.settingsChanged_) {
            backend_->Configure(body.body_, body.Settings());
            body.settingsChanged_ = false;
            body.heldKnown_ = false;
        }
        // A kinematic body follows its transform; a dynamic one only when game code moved it.
        if (body.isKinematic_ || t.poseVersion() != body.writtenPose_) backend_->SetPose(body.body_, pose());
    }
    if (body.isKinematic_) {
        backend_->SetVelocity(body.body_, Vec3::zero, Vec3::zero);
        body.heldKnown_ = false;
        return;
    }
    body.ApplyPendingForces(step);
    // The simulation applies frozen axes to the pushes it computes, not to speeds set from
    // outside, so those are taken off here.
    if (body.constraints_ != FreezeNone) {
        const BodySettings settings = body.Settings();
        body.velocity_ *= settings.linearFactor;
        body.angularVelocity_ *= settings.angularFactor;
    }
    // A body at rest, or one moving as the last step left it, already holds these speeds.
    if (body.heldKnown_ && SameSpeed(body.velocity_, body.heldVelocity_) &&
        SameSpeed(body.angularVelocity_, body.heldAngularVelocity_))
        return;
    backend_->SetVelocity(body.body_, body.velocity_, body.angularVelocity_);
    body.heldVelocity_ = body.velocity_;
    body.heldAngularVelocity_ = body.angularVelocity_;
    body.heldKnown_ = true;
}

void PhysicsSystem::SyncSimulation(float step) {
    SyncQueries();
    if (staticBodiesStale_) {
        staticBodiesStale_ = false;
        for (Entry& entry : entries_)
            if (entry.simulationStale) SyncStaticBody(entry);
    }
    // A body whose parts are those of the last step, none of them redone, has the same shapes.
    gatheredMoved_.assign(bodies_.size(), partsStale_ ? 1 : 0);
    if (partsStale_) {
        partsStale_ = false;
        parts_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (IsPart(entries_[i])) parts_.push_back(i);
    }
    gathered_.resize(bodies_.size());
    gatheredColliders_.resize(bodies_.size());
    for (auto& shapes : gathered_) shapes.clear();
    for (auto& colliders : gatheredColliders_) colliders.clear();
    for (const std::size_t i : parts_) {
        Entry& entry = entries_[i];
        if (entry.owner->slot_ < 0) continue;
        const auto slot = static_cast<std::size_t>(entry.owner->slot_);
        bool redone = false;
        gathered_[slot].push_back(RelativeToOwner(entry, redone));
        gatheredColliders_[slot].push_back(entry.collider);
        if (redone) gatheredMoved_[slot] = 1;
    }
    stepVelocities_.resize(bodies_.size());
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        SyncRigidbody(*bodies_[i], gathered_[i], gatheredMoved_[i] != 0, step);
        SetSimulated(bodies_[i]->body_, {nullptr, static_cast<int>(i)});
        stepVelocities_[i] = bodies_[i]->isKinematic_ ? Vec3::zero : bodies_[i]->velocity_;
    }
    for (BodyJoint* joint : joints_) SyncJoint(*joint);
}

void PhysicsSystem::SyncJoint(BodyJoint& joint) {
    // The own body is looked up only while the joint is not made, so a held joint costs no
    // search for components each step.
    if (!joint.own_ || joint.joint_ == 0) joint.own_ = joint.body();
    Rigidbody* own = joint.own_.get();
    Rigidbody* connected = joint.connectedBody.get();
    const auto simulated = [this](const Rigidbody* body) {
        return body != nullptr && body->system_ == this ? body->body_ : PhysicsBackend::BodyId{0};
    };
    const PhysicsBackend::BodyId first = simulated(own), second = simulated(connected);
    if (joint.joint_ != 0 && (first != joint.joinedOwn_ || second != joint.joinedConnected_)) {
        backend_->RemoveJoint(joint.joint_);
        joint.joint_ = 0;
    }
    if (joint.joint_ != 0 || first == 0 || second == 0 || first == second) return;
    joint.joint_ = backend_->AddJoint(first, second, joint.Settings(*own, *connected));
    joint.joinedOwn_ = first;
    joint.joinedConnected_ = second;
}

void PhysicsSystem::WriteBack() {
    for (Rigidbody* body : bodies_) {
        if (body->body_ == 0 || body->isKinematic_) {
            body->sleeping_ = false;
            continue;
        }
        // A body that slept through the whole step has not moved: its transform is left
        // alone, so resting bodies cost the queries nothing.
        const bool asleep = backend_->IsSleeping(body->body_);
        const bool sleptThrough = asleep && body->sleeping_;
        body->sleeping_ = asleep;
        if (sleptThrough) continue;
        const BodyPose pose = backend_->GetPose(body->body_);
        Transform& t = *body->transform();
        t.SetPositionAndRotation(pose.position, pose.rotation);
        body->writtenPose_ = t.poseVersion();
        backend_->GetVelocity(body->body_, body->velocity_, body->angularVelocity_);
        body->heldVelocity_ = body->velocity_;
        body->heldAngularVelocity_ = body->angularVelocity_;
        body->heldKnown_ = true;
    }
}

}  // namespace deadeye
