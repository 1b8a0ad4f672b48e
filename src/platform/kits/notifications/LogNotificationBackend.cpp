// Writes a due notification to the log.
#include "platform/kits/notifications/LogNotificationBackend.h"

#include "platform/log/Log.h"

namespace deadeye {

void LogNotificationBackend::Show(const LocalNotification& notification) {
    Log::Line("Notification ", notification.id, ": ", notification.title, " - ", notification.message,
              notification.silent ? " (silent)" : "");
}

}  // namespace deadeye
