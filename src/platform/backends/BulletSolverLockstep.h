// The meeting point of the solvers that share out one batch of simulation islands.
#pragma once

#include <LinearMath/btScalar.h>

#include <atomic>
#include <vector>

namespace deadeye {

// Solvers that each take some islands of one batch, on threads of their own, stop their passes
// where one solver over the whole batch would: after the first pass in which no row of the
// batch is left with a residual above the bar. Each solver tells every pass's residual; one
// whose own residual is above the bar goes on at once (the batch cannot stop there), and only
// one whose residual is down waits to hear whether the others' are too. A solver whose passes
// cannot change anything (it has no rows for them) says so once and is counted as down.
// The passes come in two rounds, the pushes apart of penetrating contacts and then the
// velocity passes, and every participant makes the same passes of each.
class BulletSolverLockstep {
public:
    static constexpr int kMostParticipants = 8;
    enum Round { kPushes = 0, kVelocities = 1 };

    // Ready for a batch of the given participants making at most `passes` passes a round.
    void Reset(int participants, int passes);
    // The residual the whole batch would have after this participant's next pass of the
    // round, as far as telling whether it is above `bar` goes: the participant's own when that
    // is above it.
    btScalar Settle(int participant, Round round, btScalar residual, btScalar bar);
    // This participant's passes of the round leave everything as it is.
    void Idle(int participant, Round round);
    // A participant that fails lets the others go on alone instead of waiting for it forever.
    void Abandon();

private:
    static constexpr int kIdle = 1 << 30;
    struct alignas(64) Progress {
        std::atomic<int> told[2] = {0, 0};  // passes of each round whose residual is told
        int passes[2] = {0, 0};             // the same, as its own thread counts them
    };
    btScalar& Residual(int participant, Round round, int pass) {
        return residuals_[static_cast<std::size_t>((participant * 2 + round) * mostPasses_ + pass)];
    }

    int participants_ = 0;
    int mostPasses_ = 0;
    Progress progress_[kMostParticipants];
    // Each participant's residuals of each round, each written before its pass is told.
    std::vector<btScalar> residuals_;
    std::atomic<bool> abandoned_{false};
};

}  // namespace deadeye
