// Delayed calls: due when game time reaches their time; repeating ones are re-armed.
#include "platform/core/InvokeScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace deadeye {

// Keeps named calls in one list and fires those whose game time has come. Add stores the due time;
// Run walks the list, and Cancel, CancelAll and Fail only flag entries, because the list may be in
// the middle of Run's walk. Flagged entries are erased at the end of Run. The life block passed in
// must not be null, since the passes read its flag unchecked; a negative delay counts as zero.
void InvokeScheduler::Add(const Behaviour* owner, std::shared_ptr<Liveness> life, std::string name, float delay,
                          float repeat, std::function<void()> call) {
    pending_.push_back({owner, std::move(life), std::move(name), Time::time + std::max(0.f, delay), repeat, std::move(call)});
}

void InvokeScheduler::Cancel(const Behaviour* owner, const std::string& name) {
    for (Invocation& i : pending_)
        if (i.owner == owner && i.name == name) i.cancelled = true;
}

void InvokeScheduler::CancelAll(const Behaviour* owner) {
    for (Invocation& i : pending_)
        if (i.owner == owner) i.cancelled = true;
}

bool InvokeScheduler::IsInvoking(const Behaviour* owner, const std::string& name) const {
    return std::any_of(pending_.begin(), pending_.end(), [&](const Invocation& i) {
        return !i.cancelled && i.owner == owner && i.name == name && i.life->alive;
    });
}

void InvokeScheduler::NextDue(WakeTimes& wake) const {
    for (const Invocation& i : pending_)
        if (!i.cancelled && i.life->alive) wake.AtGameTime(i.at);
}

void InvokeScheduler::Run() {
    // Entries are reached by index up to the starting size, so calls added while firing wait for
    // the next pass.
    const std::size_t count = pending_.size();
    for (std::size_t index = 0; index < count; ++index) {
        if (pending_[index].cancelled || !pending_[index].life->alive) {
            pending_[index].cancelled = true;
            continue;
        }
        if (Time::time < pending_[index].at) continue;
        // The entry is re-armed or retired before its call, so a Cancel made inside the call
        // holds. A late entry fires once per pass: with at 1.0, repeat 0.5 and time 2.2 it fires,
        // moves to 1.5 and is still due in the next pass.
        if (pending_[index].repeat > 0) pending_[index].at += pending_[index].repeat;
        else pending_[index].cancelled = true;
        // The call may add invocations, which can move the list.
        auto call = pending_[index].call;
        try {
            call();
        } catch (const std::exception& e) {
            Fail(index, e.what());
        } catch (...) {
            Fail(index, "an unknown exception");
        }
    }
    std::erase_if(pending_, [](const Invocation& i) { return i.cancelled; });
}

void InvokeScheduler::Fail(std::size_t index, const char* reason) {
    // Like a routine that throws, a failing call stops for good, repeating or not.
    pending_[index].cancelled = true;
    Log::Line("delayed call '", pending_[index].name, "' stopped by an exception: ", reason);
}

}  // namespace deadeye
