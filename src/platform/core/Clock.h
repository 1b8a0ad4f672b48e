// The source of real time a world runs on: the wall clock in the window, a manual clock in
// tests and headless runs so that every run is deterministic.
#pragma once

#include <chrono>

namespace deadeye {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed point.
    virtual double Now() const = 0;
};

class ManualClock : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

class WallClock : public Clock {
public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

}  // namespace deadeye
