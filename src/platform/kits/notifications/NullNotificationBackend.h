// Shows nothing and remembers what it was asked to show, for tests and headless runs.
#pragma once

#include <vector>

#include "platform/kits/notifications/NotificationBackend.h"

namespace deadeye {

class NullNotificationBackend final : public NotificationBackend {
public:
    void Show(const LocalNotification& notification) override { shown_.push_back(notification); }
    const std::vector<LocalNotification>& shown() const { return shown_; }

private:
    std::vector<LocalNotification> shown_;
};

}  // namespace deadeye
