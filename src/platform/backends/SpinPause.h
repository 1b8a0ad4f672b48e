// A short busy wait that backs off to the scheduler when it goes on too long.
#pragma once

#include <thread>

namespace deadeye {

// Waits between polls of something another thread is about to change: a pause of the core
// first, then a yield, so that a waiter whose partner has lost its core gives it back.
class SpinPause {
public:
    void Wait() {
        if (++spins_ < kSpinsBeforeYield) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
            return;
        }
        std::this_thread::yield();
    }

private:
    static constexpr int kSpinsBeforeYield = 4096;
    int spins_ = 0;
};

}  // namespace deadeye
