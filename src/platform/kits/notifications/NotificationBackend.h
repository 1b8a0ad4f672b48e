// Where due notifications are shown: the device's notification area, a log line on the desktop,
// a record in tests.
#pragma once

#include "platform/kits/notifications/LocalNotification.h"

namespace deadeye {

class NotificationBackend {
public:
    virtual ~NotificationBackend() = default;
    virtual void Show(const LocalNotification& notification) = 0;
};

}  // namespace deadeye
