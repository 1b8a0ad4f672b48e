// A few threads that take shares of a physics step's work.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace deadeye {

// Threads that wait for work between steps: they spin a little after each batch of shares,
// since the next step's work usually follows soon, and then sleep until woken. The calling
// thread takes shares too, whichever no worker has taken yet, so a worker that is slow to get
// a core costs the step nothing. The threads are stopped and joined when the pool goes.
class BulletWorkerPool {
public:
    // Starts the given number of threads.
    explicit BulletWorkerPool(int workers);
    ~BulletWorkerPool();
    BulletWorkerPool(const BulletWorkerPool&) = delete;
    BulletWorkerPool& operator=(const BulletWorkerPool&) = delete;

    int Workers() const { return static_cast<int>(threads_.size()); }
    // Runs share(0) to share(shares - 1), each once, on the calling thread and the workers, and
    // returns once every share is done; the first failure of a share is thrown again here.
    // A share may wait for another to get on, so there are at most Workers() + 1 of them.
    template <class Share>
    void Run(int shares, Share& share) {
        RunShares(shares, &share, [](void* context, int index) { (*static_cast<Share*>(context))(index); });
    }

private:
    using ShareCall = void (*)(void* context, int index);

    void RunShares(int shares, void* context, ShareCall call);
    // Runs shares of the current batch until none is left to take.
    void TakeShares();
    void Work(int index);
    void Wake(int index);
    void Stop();
    void Fail(std::exception_ptr failure);

    // Each worker watches its own counter, bumped when it is called (or told to stop).
    struct alignas(64) Call {
        std::atomic<unsigned> round{0};
    };
    std::vector<Call> calls_;
    std::vector<std::thread> threads_;
    // The batch's number, its share count and the next share to take, in one word: a worker
    // that comes late takes a share of whatever batch is on, or none.
    alignas(64) std::atomic<std::uint64_t> next_{0};
    alignas(64) std::atomic<int> done_{0};
    std::atomic<bool> stopping_{false};
    std::uint32_t batch_ = 0;
    void* context_ = nullptr;
    ShareCall call_ = nullptr;
    std::mutex failureTurn_;
    std::exception_ptr failure_;
};

}  // namespace deadeye
