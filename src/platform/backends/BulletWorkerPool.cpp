// Worker threads for shares of a physics step.
#include "platform/backends/BulletWorkerPool.h"

#include <algorithm>
#include <chrono>

namespace deadeye {

namespace {

// How long a worker keeps polling for the next step's work before it sleeps: longer than the
// rest of a busy frame, short enough not to hold a core through quiet ones.
constexpr std::chrono::microseconds kSpinBeforeSleep{200};

void PauseCore() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Polls until the value leaves `seen`, then sleeps on it.
template <class Value>
Value AwaitChange(const std::atomic<Value>& value, Value seen) {
    // The deadline is set afresh for each wait, so a thread polls for about 200 microseconds after
    // it last had something to do.
    const auto giveUp = std::chrono::steady_clock::now() + kSpinBeforeSleep;
    for (int polls = 0;; ++polls) {
        const Value now = value.load(std::memory_order_acquire);
        if (now != seen) return now;
        // The clock is read only once in 64 polls, first at poll 63, to keep the polling cheap.
        if ((polls & 63) == 63 && std::chrono::steady_clock::now() > giveUp) break;
        PauseCore();
    }
    for (;;) {
        value.wait(seen, std::memory_order_acquire);
        const Value now = value.load(std::memory_order_acquire);
        if (now != seen) return now;
    }
}

// The word of next_: batch number, share count, next share.
constexpr std::uint64_t Claim(std::uint32_t batch, int shares, int next) {
    // Batch 3 with 2 shares and share 1 next is 0x0000000300020001, so adding one to the word
    // moves only the next share on.
    return static_cast<std::uint64_t>(batch) << 32 | static_cast<std::uint64_t>(shares) << 16 |
           static_cast<std::uint64_t>(next);
}
int SharesOf(std::uint64_t claim) { return static_cast<int>(claim >> 16 & 0xffff); }
int NextOf(std::uint64_t claim) { return static_cast<int>(claim & 0xffff); }

}  // namespace

// Workers count from 1, so three of them need four slots and slot 0 stays idle.
BulletWorkerPool::BulletWorkerPool(int workers) : calls_(static_cast<std::size_t>(std::max(workers, 0)) + 1) {
    threads_.reserve(calls_.size() - 1);
    try {
        for (int i = 1; i <= workers; ++i) threads_.emplace_back([this, i] { Work(i); });
    } catch (...) {
        // The destructor does not run when a constructor throws, and a thread destroyed unjoined
        // ends the program.
        Stop();
        throw;
    }
}

BulletWorkerPool::~BulletWorkerPool() { Stop(); }

void BulletWorkerPool::Stop() {
    // Relaxed is enough here: the release in Wake publishes the flag to a worker that sees its
    // counter change.
    stopping_.store(true, std::memory_order_relaxed);
    for (std::size_t i = 1; i <= threads_.size(); ++i) Wake(static_cast<int>(i));
    for (std::thread& thread : threads_) thread.join();
}

void BulletWorkerPool::Wake(int index) {
    std::atomic<unsigned>& round = calls_[static_cast<std::size_t>(index)].round;
    round.fetch_add(1, std::memory_order_release);
    round.notify_one();
}

void BulletWorkerPool::RunShares(int shares, void* context, ShareCall call) {
    context_ = context;
    call_ = call;
    failure_ = nullptr;
    done_.store(0, std::memory_order_relaxed);
    // This release store comes after the plain fields above, so whoever claims a share sees this
    // batch's context and call.
    next_.store(Claim(++batch_, shares, 0), std::memory_order_release);
    // The caller takes shares as well, so three shares wake only workers 1 and 2.
    for (int i = 1; i < shares && i <= Workers(); ++i) Wake(i);
    TakeShares();
    for (int done = done_.load(std::memory_order_acquire); done != shares;) done = AwaitChange(done_, done);
    if (failure_) std::rethrow_exception(failure_);
}

void BulletWorkerPool::TakeShares() {
    std::uint64_t claim = next_.load(std::memory_order_acquire);
    while (NextOf(claim) < SharesOf(claim)) {
        // A failed exchange reloads the claim, and the loop checks again whether a share is left.
        if (!next_.compare_exchange_weak(claim, claim + 1, std::memory_order_acq_rel, std::memory_order_acquire))
            continue;
        try {
            call_(context_, NextOf(claim));
        } catch (...) {
            // A failed share still counts as done below; otherwise the caller would wait forever.
            Fail(std::current_exception());
        }
        if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == SharesOf(claim)) done_.notify_one();
        claim = next_.load(std::memory_order_acquire);
    }
}

void BulletWorkerPool::Work(int index) {
    // Counters start at 0 too, so a wake sent before this thread runs is still noticed.
    unsigned seen = 0;
    for (;;) {
        seen = AwaitChange(calls_[static_cast<std::size_t>(index)].round, seen);
        if (stopping_.load(std::memory_order_relaxed)) return;
        TakeShares();
    }
}

void BulletWorkerPool::Fail(std::exception_ptr failure) {
    const std::lock_guard turn(failureTurn_);
    if (!failure_) failure_ = std::move(failure);
}

}  // namespace deadeye
