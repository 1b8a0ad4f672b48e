// A dynamics world that shares the constraint solving of a step out among threads.
#include "platform/backends/BulletIslandWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <numeric>
#include <system_error>
#include <thread>

#include "platform/backends/BulletSolverLockstep.h"
#include "platform/backends/BulletWorkerPool.h"

namespace deadeye {

namespace {

constexpr int kMostWorkers = 3;
constexpr int kLeastSharedWeight = 60;

// The island a constraint is solved with: its first body's, or its second's when the first
// is fixed.
int IslandOf(const btTypedConstraint* constraint) {
    const int first = constraint->getRigidBodyA().getIslandTag();
    return first >= 0 ? first : constraint->getRigidBodyB().getIslandTag();
}

// Orders constraints by island, and finds an island's run of them.
struct ByIsland {
    bool operator()(const btTypedConstraint* constraint, int island) const { return IslandOf(constraint) < island; }
    bool operator()(int island, const btTypedConstraint* constraint) const { return island < IslandOf(constraint); }
    bool operator()(const btTypedConstraint* left, const btTypedConstraint* right) const {
        return IslandOf(left) < IslandOf(right);
    }
};

// A body outside every island whose velocity and pose the solver still writes back: the
// solvers of two islands that both touch it must not run at once.
bool SolverWrites(const btCollisionObject& object) {
    const btRigidBody* rigid = btRigidBody::upcast(&object);
    return rigid != nullptr && rigid->isStaticOrKinematicObject() &&
           (rigid->getInvMass() != 0.f || rigid->isKinematicObject());
}

}  // namespace

// Hands each island the library would solve to the world, in the library's order.
class BulletIslandWorld::IslandGatherer final : public btSimulationIslandManager::IslandCallback {
public:
    IslandGatherer(BulletIslandWorld& world, const btContactSolverInfo& info) : world_(world), info_(info) {}
    void processIsland(btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds, int manifoldCount,
                       int islandId) override {
        world_.AddIsland(bodies, bodyCount, manifolds, manifoldCount, islandId, info_);
    }

private:
    BulletIslandWorld& world_;
    const btContactSolverInfo& info_;
};

int BulletIslandWorld::DefaultWorkers() {
    const int threads = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(threads - 1, 0, kMostWorkers);
}

BulletIslandWorld::BulletIslandWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                     BulletLockstepSolver* solver, btCollisionConfiguration* configuration,
                                     int mostWorkers)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
      solver_(solver),
      mostWorkers_(std::clamp(mostWorkers, 0, BulletSolverLockstep::kMostParticipants - 1)) {}

BulletIslandWorld::~BulletIslandWorld() = default;

bool BulletIslandWorld::CanShareOut(const btContactSolverInfo& info) const {
    // Shuffled rows draw on one solver's random sequence across the batch, and an unsplit
    // world hands everything over as one group.
    return m_constraintSolver == solver_ && m_islandManager->getSplitIslands() &&
           !(info.m_solverMode & SOLVER_RANDMIZE_ORDER);
}

void BulletIslandWorld::solveConstraints(btContactSolverInfo& info) {
    if (!CanShareOut(info)) {
        btDiscreteDynamicsWorld::solveConstraints(info);
        return;
    }
    // As the library does it: the constraints in island order (the order they reach the
    // solver in, which its results depend on), then the islands one by one, batched.
    m_sortedConstraints.resize(m_constraints.size());
    for (int i = 0; i < m_constraints.size(); ++i) m_sortedConstraints[i] = m_constraints[i];
    m_sortedConstraints.quickSort(ByIsland());
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    IslandGatherer gatherer(*this, info);
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, &gatherer);
    if (!islands_.empty()) SolveBatch(info);
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

void BulletIslandWorld::AddIsland(btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds,
                                  int manifoldCount, int tag, const btContactSolverInfo& info) {
    Island island;
    island.tag = tag;
    island.firstBody = static_cast<int>(batch_.bodies.size());
    island.bodyCount = bodyCount;
    island.firstManifold = static_cast<int>(batch_.manifolds.size());
    island.manifoldCount = manifoldCount;
    island.firstConstraint = static_cast<int>(batch_.constraints.size());
    batch_.bodies.insert(batch_.bodies.end(), bodies, bodies + bodyCount);
    batch_.manifolds.insert(batch_.manifolds.end(), manifolds, manifolds + manifoldCount);
    if (m_sortedConstraints.size() > 0) {
        btTypedConstraint** sorted = &m_sortedConstraints[0];
        btTypedConstraint** end = sorted + m_sortedConstraints.size();
        const auto tagged = std::equal_range(sorted, end, tag, ByIsland());
        batch_.constraints.insert(batch_.constraints.end(), tagged.first, tagged.second);
        island.constraintCount = static_cast<int>(tagged.second - tagged.first);
    }
    int contacts = 0;
    for (int i = 0; i < manifoldCount; ++i) contacts += manifolds[i]->getNumContacts();
    // Rough rows to solve: three a contact point, up to five a joint, and each body's own.
    island.weight = bodyCount + 3 * contacts + 5 * island.constraintCount;
    islands_.push_back(island);
    // The library solves small islands together, once enough rows have gathered.
    const auto rows = batch_.constraints.size() + batch_.manifolds.size();
    if (info.m_minimumSolverBatchSize <= 1 || rows > static_cast<std::size_t>(info.m_minimumSolverBatchSize))
        SolveBatch(info);
}

void BulletIslandWorld::SolveBatch(const btContactSolverInfo& info) {
    const int groups = islands_.size() > 1 && mostWorkers_ > 0 ? GroupIslands(info.m_numIterations) : 1;
    if (groups > 1 && WorthSharing() && StartWorkers()) {
        SolveShares(std::min(groups, mostWorkers_ + 1), info);
    } else {
        solver_->solveGroup(batch_.bodies.data(), static_cast<int>(batch_.bodies.size()), batch_.manifolds.data(),
                            static_cast<int>(batch_.manifolds.size()), batch_.constraints.data(),
                            static_cast<int>(batch_.constraints.size()), info, m_debugDrawer, getDispatcher());
    }
    batch_.bodies.clear();
    batch_.manifolds.clear();
    batch_.constraints.clear();
    islands_.clear();
}

int BulletIslandWorld::GroupOf(int island) {
    while (groups_[island] != island) island = groups_[island] = groups_[groups_[island]];
    return island;
}

void BulletIslandWorld::Unite(int first, int second) {
    first = GroupOf(first);
    second = GroupOf(second);
    if (first != second) groups_[std::max(first, second)] = std::min(first, second);
}

int BulletIslandWorld::GroupIslands(int passes) {
    const int count = static_cast<int>(islands_.size());
    groups_.resize(islands_.size());
    std::iota(groups_.begin(), groups_.end(), 0);
    writtenBodies_.clear();
    const auto touch = [&](const btCollisionObject& object, int island) {
        if (!SolverWrites(object)) return;
        const auto seen = std::find_if(writtenBodies_.begin(), writtenBodies_.end(),
                                       [&](const auto& entry) { return entry.first == &object; });
        if (seen == writtenBodies_.end()) writtenBodies_.emplace_back(&object, island);
        else Unite(seen->second, island);
    };
    for (int i = 0; i < count; ++i) {
        const Island& island = islands_[i];
        for (int m = 0; m < island.manifoldCount; ++m) {
            const btPersistentManifold& manifold = *batch_.manifolds[island.firstManifold + m];
            touch(*manifold.getBody0(), i);
            touch(*manifold.getBody1(), i);
        }
        for (int c = 0; c < island.constraintCount; ++c) {
            const btTypedConstraint& constraint = *batch_.constraints[island.firstConstraint + c];
            for (const btRigidBody* end : {&constraint.getRigidBodyA(), &constraint.getRigidBodyB()}) {
                touch(*end, i);
                // Only a disabled joint links bodies of two islands; it is left to one solver
                // rather than reasoned about.
                if (!end->isStaticOrKinematicObject() && end->getIslandTag() != island.tag) return 1;
            }
            // A share counts its passes by its own constraints, so a joint that asks for more
            // than the batch's setting keeps the batch with one solver.
            if (constraint.getOverrideNumSolverIterations() > passes) return 1;
        }
    }
    // Each island points straight at its group's first island from here on.
    int groups = 0;
    for (int i = 0; i < count; ++i) groups += (groups_[i] = GroupOf(i)) == i ? 1 : 0;
    return groups;
}

bool BulletIslandWorld::WorthSharing() {
    // Waking the workers and gathering the shares costs about what solving a few dozen rows
    // does: a ragdoll's worth of work must be left over besides the heaviest group (a lone
    // falling bullet beside one ragdoll is solved here).
    std::vector<int>& weights = groupWeights_;
    weights.assign(islands_.size(), 0);
    int total = 0;
    for (std::size_t i = 0; i < islands_.size(); ++i) {
        weights[groups_[i]] += islands_[i].weight;
        total += islands_[i].weight;
    }
    return total - *std::max_element(weights.begin(), weights.end()) >= kLeastSharedWeight;
}

bool BulletIslandWorld::StartWorkers() {
    if (workers_) return true;
    try {
        if (!lockstep_) lockstep_ = std::make_unique<BulletSolverLockstep>();
        while (static_cast<int>(helpers_.size()) < mostWorkers_) helpers_.push_back(std::make_unique<BulletLockstepSolver>());
        workers_ = std::make_unique<BulletWorkerPool>(mostWorkers_);
    } catch (const std::system_error&) {
        // No threads to be had: the steps are solved here, as the library does.
        mostWorkers_ = 0;
        return false;
    }
    return true;
}

void BulletIslandWorld::SolveShares(int shareCount, const btContactSolverInfo& info) {
    // The heaviest groups first, each to the lightest share so far; within a share the
    // islands keep the library's order.
    const int count = static_cast<int>(islands_.size());
    const std::vector<int>& groupWeight = groupWeights_;
    std::vector<int>& groupShare = groupShares_;
    std::vector<int>& order = groupOrder_;
    groupShare.assign(islands_.size(), -1);
    order.clear();
    for (int i = 0; i < count; ++i)
        if (groups_[i] == i) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return groupWeight[a] > groupWeight[b]; });
    shares_.resize(static_cast<std::size_t>(shareCount));
    for (Share& share : shares_) {
        share.bodies.clear();
        share.manifolds.clear();
        share.constraints.clear();
        share.weight = 0;
    }
    for (int group : order) {
        const auto lightest = std::min_element(shares_.begin(), shares_.end(),
                                               [](const Share& a, const Share& b) { return a.weight < b.weight; });
        lightest->weight += groupWeight[group];
        groupShare[group] = static_cast<int>(lightest - shares_.begin());
    }
    for (int i = 0; i < count; ++i) {
        const Island& island = islands_[i];
        Share& share = shares_[static_cast<std::size_t>(groupShare[groups_[i]])];
        const auto append = [](auto& to, const auto& from, int first, int count) {
            to.insert(to.end(), from.begin() + first, from.begin() + first + count);
        };
        append(share.bodies, batch_.bodies, island.firstBody, island.bodyCount);
        append(share.manifolds, batch_.manifolds, island.firstManifold, island.manifoldCount);
        append(share.constraints, batch_.constraints, island.firstConstraint, island.constraintCount);
    }
    BulletSolverLockstep& lockstep = *lockstep_;
    lockstep.Reset(shareCount, std::max(info.m_numIterations, 1));
    auto solveShare = [&](int index) {
        BulletLockstepSolver& solver = index == 0 ? *solver_ : *helpers_[static_cast<std::size_t>(index - 1)];
        Share& share = shares_[static_cast<std::size_t>(index)];
        solver.Join(&lockstep, index);
        try {
            solver.solveGroup(share.bodies.data(), static_cast<int>(share.bodies.size()), share.manifolds.data(),
                              static_cast<int>(share.manifolds.size()), share.constraints.data(),
                              static_cast<int>(share.constraints.size()), info, m_debugDrawer, getDispatcher());
        } catch (...) {
            solver.Join(nullptr, 0);
            lockstep.Abandon();
            throw;
        }
        solver.Join(nullptr, 0);
    };
    workers_->Run(shareCount, solveShare);
}

}  // namespace deadeye
