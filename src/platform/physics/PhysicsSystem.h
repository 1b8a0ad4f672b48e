// The physics of one world: the tables of enabled colliders and bodies, the query tree the
// ray casts and overlaps search, and the simulation the fixed step advances.
//
// Queries bring the tables up to date first (cheaply while nothing has moved), so they see
// every collider added, moved, disabled or destroyed before them, even within one frame.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/content/LayerMask.h"
#include "platform/core/EngineSystem.h"
#include "platform/physics/ColliderTree.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/WorldShape.h"

namespace deadeye {

class World;
class BodyJoint;
class Collider;
class Rigidbody;
class Transform;

class PhysicsSystem : public EngineSystem {
public:
    explicit PhysicsSystem(std::unique_ptr<PhysicsBackend> backend = MakeDefaultPhysicsBackend());
    ~PhysicsSystem() override;

    // The world's physics, added on first use.
    static PhysicsSystem& Of(World& world);

    void FixedStep(float step) override;

    const Vector3& gravity() const { return gravity_; }
    void set_gravity(const Vector3& gravity);
    // What QueryTriggerInteraction::UseGlobal means.
    bool queriesHitTriggers = true;

    // The nearest collider the ray enters within maxDistance, on the layers of layerMask.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, unsigned layerMask,
                 QueryTriggerInteraction triggers, RaycastHit& hit);
    // Every collider the ray enters, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       unsigned layerMask, QueryTriggerInteraction triggers);
    // The nearest collider that the round volume within radius of the segment a-b (a sphere
    // when a == b) touches when moved along direction up to maxDistance.
    bool Sweep(const Vector3& a, const Vector3& b, float radius, const Vector3& direction, float maxDistance,
               unsigned layerMask, QueryTriggerInteraction triggers, RaycastHit& hit);
    // Every collider whose volume touches the sphere.
    std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, unsigned layerMask,
                                         QueryTriggerInteraction triggers);
    // Every enabled collider whose bounds touch the box, on any layer, triggers included.
    std::vector<Collider*> CollidersNear(const Bounds& box);
    // The volumes of the still level geometry that navigation is baked from: solid colliders
    // that belong to no body and are not on or below an object with a CharacterController or
    // an Animator (a character's hit volumes and ragdoll, or anything animated).
    std::vector<WorldShape> SceneryShapes();
    // Rises whenever that scenery may have changed.
    unsigned long sceneryVersion() { SyncQueries(); return sceneryVersion_; }
    // The current volume of an enabled collider.
    WorldShape ShapeOf(const Collider* collider);
    // Call after moving a collider's transform and before querying again: when nothing else
    // has moved since the tables were last brought up to date, only the mover's entries are
    // updated, so a frame in which many characters move and query in turn stays linear.
    void SyncMoved(const Collider* mover);

    // Called by the components as they are enabled, disabled and changed.
    void Add(Collider* collider);
    void Remove(Collider* collider);
    void MarkShapeChanged(Collider* collider);
    void Add(Rigidbody* body);
    void Remove(Rigidbody* body);
    void Add(BodyJoint* joint);
    void Remove(BodyJoint* joint);

private:
    struct Entry {
        Collider* collider = nullptr;
        const Transform* transform = nullptr;  // the collider's, which never changes
        WorldShape shape;
        unsigned long poseVersion = 0;
        unsigned long shapeVersion = 0;  // rises each time shape is recomputed
        bool stale = true;             // shape must be recomputed
        bool finite = true;            // shape has a usable position and size
        bool simulationStale = true;   // its static body must be made, re-posed, rebuilt or dropped
        bool character = false;        // a character controller: it walks, it is no scenery
        bool inCharacter = false;      // on or below a walking or animated object
        bool scenery = false;          // counted as still level geometry in SceneryShapes
        Rigidbody* owner = nullptr;    // the body it belongs to, if any
        std::size_t parentChain = 0;   // fingerprint of the ancestors the owner was found among
        unsigned long parentsSeen = ~0ul;  // Transform::anyParentVersion() when it was taken
        PhysicsBackend::BodyId staticBody = 0;  // its own static body when solid and unowned
        BodyShape staticShape;                  // as last handed to the simulation
        // Its shape relative to its owner's origin, and what that was worked out from, so a
        // body at rest costs no recomputation.
        BodyShape relative;
        const Rigidbody* relativeOwner = nullptr;
        unsigned long relativeShape = 0, relativeOwnerPose = 0;
    };
    // A tree loosened by this many refits is rebuilt.
    static constexpr int kRefitsBeforeRebuild = 64;
    // Refits of single movers allowed per entry before the tree is rebuilt.
    static constexpr std::size_t kSingleRefitsPerEntry = 8;

    // Brings shapes, bounds, owners and the tree up to date with the transforms.
    void SyncQueries();
    // Brings one entry's shape, bounds and owner up to date; true when its volume was redone.
    bool RefreshEntry(std::size_t index);
    // The entry's shape relative to its owner's origin; redone tells whether it was worked
    // out afresh rather than kept from an earlier step.
    const BodyShape& RelativeToOwner(Entry& entry, bool& redone);
    // Creates, removes and re-poses simulation bodies to match the tables.
    void SyncSimulation(float step);
    void SyncStaticBody(Entry& entry);
    // shapesMoved is false when shapes are, bit for bit, those the body was gathered with in
    // the last step (which the simulation then had, or had within the shapes' tolerance).
    void SyncRigidbody(Rigidbody& body, const std::vector<BodyShape>& shapes, bool shapesMoved, float step);
    // Makes the joint once both its bodies are in the simulation, and remakes it when either
    // body was taken out and put back.
    void SyncJoint(BodyJoint& joint);
    void WriteBack();
    // Hands the step's touching pairs to the tracker, which calls the contact hooks: the
    // simulation's contacts between bodies, and triggers overlapping colliders that move
    // (characters and colliders of bodies) or that move themselves.
    void DeliverContacts();
    void FindTriggerOverlaps();
    // Searches the tree afresh for the triggers' pairs.
    void SearchTriggerOverlaps();
    // The collider of a simulated body's part, or null.
    Collider* ColliderOf(PhysicsBackend::BodyId body, int part) const;
    Vector3 VelocityOf(PhysicsBackend::BodyId body) const;
    bool Accepts(const Entry& entry, unsigned layerMask, bool hitTriggers) const;
    bool HitsTriggers(QueryTriggerInteraction triggers) const;
    // The hit of a ray from origin along unit on an entry's shape.
    static RaycastHit MakeHit(const Entry& entry, const Vector3& origin, const Vector3& unit, float distance,
                              const Vector3& normal);
    void DropStaticBody(Entry& entry);
    // A solid, finite collider of a body: one of the shapes the body is simulated with.
    static bool IsPart(const Entry& entry);
    // A solid, finite collider of no body: it stands in the simulation as a static body.
    static bool NeedsStaticBody(const Entry& entry);

    std::unique_ptr<PhysicsBackend> backend_;
    Vector3 gravity_{0.f, -9.81f, 0.f};
    std::vector<Entry> entries_;
    std::vector<Bounds> bounds_;  // parallel to entries_, what the tree is built over
    std::vector<std::int32_t> movedEntries_;  // whose volumes the last sync redid
    std::vector<Rigidbody*> bodies_;
    std::vector<BodyJoint*> joints_;
    std::vector<std::vector<BodyShape>> gathered_;  // per body, this step's shapes
    std::vector<std::vector<Collider*>> gatheredColliders_;  // per body, whose those shapes are
    std::vector<std::uint8_t> gatheredMoved_;       // per body, whether any of those was redone
    std::vector<Vector3> stepVelocities_;           // per body, as this step began
    // What each simulated body stands for: a collider's static body, or an index of bodies_.
    struct Simulated {
        Collider* collider = nullptr;
        int body = -1;
    };
    // Indexed by body id (the backend numbers its bodies upwards from one), so each
    // contact finds its colliders without a search. Static bodies' rows are written as they
    // are made and dropped, bodies' rows each step.
    std::vector<Simulated> simulated_;
    void SetSimulated(PhysicsBackend::BodyId id, const Simulated& what) {
        if (id >= simulated_.size()) simulated_.resize(id + 1);
        simulated_[id] = what;
    }
    // Some entry's static body must be made, re-posed, rebuilt or dropped: only then does the
    // step walk every entry (in table order, so bodies are made in the order they always were).
    bool staticBodiesStale_ = true;
    // The entries that are parts of a body's shape, in table order, redone when the tables'
    // make-up or a part's owner, trigger flag or finiteness changes.
    std::vector<std::size_t> parts_;
    bool partsStale_ = true;
    std::vector<BodyContact> contacts_;
    ContactTracker contactTracker_;
    ColliderTree tree_;
    bool membershipChanged_ = true;  // tree must be rebuilt
    bool shapesChanged_ = false;
    bool ownersStale_ = true;        // a body came or went: colliders must look for theirs again
    unsigned long seenPoses_ = ~0ul; // Transform::anyPoseVersion() at the last sync
    int refitsSinceBuild_ = 0;
    std::size_t singleRefitsSinceBuild_ = 0;
    bool treeWorn_ = false;          // single refits have loosened the tree: rebuild it
    unsigned long sceneryVersion_ = 0;
    // Rises whenever a refresh changes a volume, an owner or the tree, so work that depends
    // only on the tables can tell they are as it last saw them.
    unsigned long tablesVersion_ = 0;
    std::vector<std::size_t> triggers_;  // entries that are triggers, kept with the tables
    // The trigger pairs the last search found, in the order it found them, and the tables
    // it searched: while those are unchanged the search would find the same.
    std::vector<std::pair<Collider*, Collider*>> triggerTouches_;
    unsigned long triggerTouchesTables_ = ~0ul;
};

}  // namespace deadeye
