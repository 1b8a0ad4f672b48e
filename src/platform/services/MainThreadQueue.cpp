// The due-time queue of service callbacks.
#include "platform/services/MainThreadQueue.h"

#include <algorithm>

namespace deadeye {

// Stores calls unsorted and sorts only the due ones on each run, using a running number to keep
// posting order among equal times.
void MainThreadQueue::Post(std::function<void()> call, double dueAt) {
    pending_.push_back({dueAt, ++posted_, std::move(call)});
}

std::size_t MainThreadQueue::RunDue(double now) {
    std::vector<Pending> due;
    auto notDue = std::stable_partition(pending_.begin(), pending_.end(),
                                        [now](const Pending& p) { return p.dueAt <= now; });
    // The due calls leave pending_ before any of them runs, because a call may Post and so
    // reallocate that vector.
    due.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(notDue));
    pending_.erase(pending_.begin(), notDue);
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.order < b.order;
    });
    for (Pending& p : due) p.call();
    return due.size();
}

}  // namespace deadeye
