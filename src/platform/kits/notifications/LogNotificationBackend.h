// The desktop's notifications: one engine log line each.
#pragma once

#include "platform/kits/notifications/NotificationBackend.h"

namespace deadeye {

class LogNotificationBackend final : public NotificationBackend {
public:
    void Show(const LocalNotification& notification) override;
};

}  // namespace deadeye
