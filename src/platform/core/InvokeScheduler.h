// Delayed calls by name, counted in game time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/WakeTimes.h"

namespace deadeye {

struct Liveness;
class Behaviour;

class InvokeScheduler {
public:
    void Add(const Behaviour* owner, std::shared_ptr<Liveness> life, std::string name, float delay, float repeat,
             std::function<void()> call);
    void Cancel(const Behaviour* owner, const std::string& name);
    void CancelAll(const Behaviour* owner);
    bool IsInvoking(const Behaviour* owner, const std::string& name) const;
    // Brings wake forward to the time of the next call due.
    void NextDue(WakeTimes& wake) const;
    // Fires every call that is due; a call added while firing waits for the next pass.
    void Run();

private:
    void Fail(std::size_t index, const char* reason);

    struct Invocation {
        const Behaviour* owner;
        std::shared_ptr<Liveness> life;
        std::string name;
        double at;
        float repeat;
        std::function<void()> call;
        bool cancelled = false;
    };
    std::vector<Invocation> pending_;
};

}  // namespace deadeye
