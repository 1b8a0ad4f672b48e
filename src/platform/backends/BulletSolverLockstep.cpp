// Solvers of one batch of islands agreeing where their passes stop.
#include "platform/backends/BulletSolverLockstep.h"

#include <LinearMath/btMinMax.h>

#include <algorithm>

#include "platform/backends/SpinPause.h"

namespace deadeye {

void BulletSolverLockstep::Reset(int participants, int passes) {
    participants_ = std::clamp(participants, 1, kMostParticipants);
    mostPasses_ = std::max(passes, 1);
    residuals_.assign(static_cast<std::size_t>(participants_ * 2 * mostPasses_), 0.f);
    for (Progress& progress : progress_) {
        for (int round = 0; round < 2; ++round) {
            progress.told[round].store(0, std::memory_order_relaxed);
            progress.passes[round] = 0;
        }
    }
    abandoned_.store(false, std::memory_order_relaxed);
}

void BulletSolverLockstep::Idle(int participant, Round round) {
    progress_[participant].told[round].store(kIdle, std::memory_order_release);
}

btScalar BulletSolverLockstep::Settle(int participant, Round round, btScalar residual, btScalar bar) {
    Progress& own = progress_[participant];
    const int pass = own.passes[round]++;
    // More passes than were allowed for means the participants no longer agree on them.
    if (pass >= mostPasses_) return residual;
    Residual(participant, round, pass) = residual;
    own.told[round].store(pass + 1, std::memory_order_release);
    if (!(residual <= bar)) return residual;
    // The solver's own fold over its rows: the batch stops only if every share's residual is
    // down too.
    btScalar largest = residual;
    for (int other = 0; other < participants_ && largest <= bar; ++other) {
        if (other == participant) continue;
        SpinPause pause;
        int told = progress_[other].told[round].load(std::memory_order_acquire);
        while (told <= pass) {
            if (abandoned_.load(std::memory_order_acquire)) return residual;
            pause.Wait();
            told = progress_[other].told[round].load(std::memory_order_acquire);
        }
        if (told != kIdle) largest = btMax(largest, Residual(other, round, pass));
    }
    return largest;
}

void BulletSolverLockstep::Abandon() { abandoned_.store(true, std::memory_order_release); }

}  // namespace deadeye
