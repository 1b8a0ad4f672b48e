// The library's sequential impulse solver, able to keep step with others solving one batch.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace deadeye {

class BulletSolverLockstep;

// Alone it is the library's solver unchanged. Joined to a lockstep, it solves its share of a
// batch of islands while other solvers solve the rest, and it stops its passes when, and only
// when, one solver over the whole batch would: when no share has a residual left above the
// bar. (The shares must not hold a constraint asking for more passes than the batch's
// setting: each share would count its passes by its own constraints.)
class BulletLockstepSolver final : public btSequentialImpulseConstraintSolver {
public:
    // Null leaves the lockstep.
    void Join(BulletSolverLockstep* lockstep, int participant);

protected:
    void solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                       btPersistentManifold** manifolds, int numManifolds,
                                                       btTypedConstraint** constraints, int numConstraints,
                                                       const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                  int numConstraints, const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

private:
    BulletSolverLockstep* lockstep_ = nullptr;
    int participant_ = 0;
};

}  // namespace deadeye
