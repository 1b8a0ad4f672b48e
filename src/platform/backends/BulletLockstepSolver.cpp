// A sequential impulse solver whose passes can keep step with other solvers'.
#include "platform/backends/BulletLockstepSolver.h"

#include <mutex>

#include "platform/backends/BulletSolverLockstep.h"

namespace deadeye {

namespace {

// The library counts the contacts it pushes apart in one process-wide counter, bumped without
// any lock; solvers on several threads take turns at it.
std::mutex& PushApartCounterTurn() {
    static std::mutex turn;
    return turn;
}

}  // namespace

void BulletLockstepSolver::Join(BulletSolverLockstep* lockstep, int participant) {
    lockstep_ = lockstep;
    participant_ = participant;
}

void BulletLockstepSolver::solveGroupCacheFriendlySplitImpulseIterations(
    btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
    btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    if (lockstep_ == nullptr) {
        btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySplitImpulseIterations(
            bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
        return;
    }
    if (!info.m_splitImpulse) return;
    // A row without penetration is passed over untouched, so a share with no such row has
    // nothing to do here, however long the batch keeps pushing.
    bool penetrating = false;
    for (int j = 0; j < m_tmpSolverContactConstraintPool.size() && !penetrating; ++j)
        penetrating = m_tmpSolverContactConstraintPool[j].m_rhsPenetration != 0.f;
    if (!penetrating) {
        lockstep_->Idle(participant_, BulletSolverLockstep::kPushes);
        return;
    }
    // The library's passes that push penetrating contacts apart, with the batch's residual
    // deciding when they stop.
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
        btScalar residual = 0.f;
        for (int j = 0; j < m_tmpSolverContactConstraintPool.size(); ++j) {
            const btSolverConstraint& row = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
            btSolverBody& first = m_tmpSolverBodyPool[row.m_solverBodyIdA];
            btSolverBody& second = m_tmpSolverBodyPool[row.m_solverBodyIdB];
            btScalar pushed;
            if (row.m_rhsPenetration != 0.f) {
                const std::lock_guard turn(PushApartCounterTurn());
                pushed = resolveSplitPenetrationImpulse(first, second, row);
            } else {
                pushed = resolveSplitPenetrationImpulse(first, second, row);
            }
            residual = btMax(residual, pushed * pushed);
        }
        residual = lockstep_->Settle(participant_, BulletSolverLockstep::kPushes, residual,
                                     info.m_leastSquaresResidualThreshold);
        if (residual <= info.m_leastSquaresResidualThreshold || iteration >= info.m_numIterations - 1) break;
    }
}

btScalar BulletLockstepSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                                    btPersistentManifold** manifolds, int numManifolds,
                                                    btTypedConstraint** constraints, int numConstraints,
                                                    const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    const btScalar residual = btSequentialImpulseConstraintSolver::solveSingleIteration(
        iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    if (lockstep_ == nullptr) return residual;
    // With no rows and no constraints a pass changes nothing: the share stops at once.
    const bool rowless = numConstraints == 0 && m_tmpSolverNonContactConstraintPool.size() == 0 &&
                         m_tmpSolverContactConstraintPool.size() == 0 &&
                         m_tmpSolverContactFrictionConstraintPool.size() == 0 &&
                         m_tmpSolverContactRollingFrictionConstraintPool.size() == 0;
    if (rowless && residual <= info.m_leastSquaresResidualThreshold) {
        lockstep_->Idle(participant_, BulletSolverLockstep::kVelocities);
        return residual;
    }
    return lockstep_->Settle(participant_, BulletSolverLockstep::kVelocities, residual,
                             info.m_leastSquaresResidualThreshold);
}

}  // namespace deadeye
