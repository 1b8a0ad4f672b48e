// The Bullet dynamics world, solving the islands of a step side by side.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/backends/BulletLockstepSolver.h"

namespace deadeye {

class BulletSolverLockstep;
class BulletWorkerPool;

// Bodies that touch nothing awake apart from each other form an island; a batch of islands the
// library would hand to its solver at once is shared out among a few solvers on threads of
// their own, with the same results to the bit. Islands that both meet one body the solver
// writes (a kinematic one) stay together, in the library's order. The workers start with the
// first step that has more than one share, and a step with only one runs on the caller alone.
class BulletIslandWorld final : public btDiscreteDynamicsWorld {
public:
    // One fewer than the hardware's threads, and at most a few: a step rarely has more islands
    // awake, and no more cores than that are spare while a game runs.
    static int DefaultWorkers();

    BulletIslandWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, BulletLockstepSolver* solver,
                      btCollisionConfiguration* configuration, int mostWorkers = DefaultWorkers());
    ~BulletIslandWorld() override;

protected:
    void solveConstraints(btContactSolverInfo& info) override;

private:
    class IslandGatherer;
    struct Island {
        int tag = 0;
        int firstBody = 0, bodyCount = 0;
        int firstManifold = 0, manifoldCount = 0;
        int firstConstraint = 0, constraintCount = 0;
        int weight = 0;
    };
    // What one solver takes of a batch, in the library's order.
    struct Share {
        std::vector<btCollisionObject*> bodies;
        std::vector<btPersistentManifold*> manifolds;
        std::vector<btTypedConstraint*> constraints;
        int weight = 0;
    };

    // Whether the step's islands can be solved apart with the library's results.
    bool CanShareOut(const btContactSolverInfo& info) const;
    void AddIsland(btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds, int manifoldCount,
                   int tag, const btContactSolverInfo& info);
    void SolveBatch(const btContactSolverInfo& info);
    // Groups the batch's islands that must share a solver; the number of groups, or one when
    // the batch must stay with one solver (`passes` is the batch's pass setting).
    int GroupIslands(int passes);
    // Whether enough work lies outside the heaviest group to pay for the workers.
    bool WorthSharing();
    int GroupOf(int island);
    void Unite(int first, int second);
    bool StartWorkers();
    void SolveShares(int shares, const btContactSolverInfo& info);

    BulletLockstepSolver* solver_;
    int mostWorkers_;
    std::unique_ptr<BulletWorkerPool> workers_;
    std::unique_ptr<BulletSolverLockstep> lockstep_;
    std::vector<std::unique_ptr<BulletLockstepSolver>> helpers_;
    // The batch being gathered.
    Share batch_;
    std::vector<Island> islands_;
    std::vector<int> groups_;
    std::vector<int> groupWeights_;
    std::vector<int> groupShares_, groupOrder_;
    std::vector<std::pair<const btCollisionObject*, int>> writtenBodies_;
    std::vector<Share> shares_;
};

}  // namespace deadeye
