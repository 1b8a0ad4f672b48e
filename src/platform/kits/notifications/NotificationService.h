// Local notifications: scheduled with a delay, kept in the data folder so that a restart keeps
// them, and handed to the backend once due. Reached through Current() from the main thread.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/kits/notifications/LocalNotification.h"
#include "platform/kits/notifications/NotificationBackend.h"
#include "platform/services/CalendarClock.h"

namespace deadeye {

class NotificationService final : public EngineSystem {
public:
    struct Settings {
        // Folder of the pending list; empty: the application's data folder.
        std::string folder;
        // Empty: due notifications become log lines.
        std::shared_ptr<NotificationBackend> backend;
        // Empty: the default calendar clock.
        std::shared_ptr<CalendarClock> clock;
    };

    static constexpr const char* kFileName = "notifications.json";
    static constexpr std::size_t kMaxPending = 64;
    static constexpr std::size_t kMaxTitleBytes = 256;
    static constexpr std::size_t kMaxMessageBytes = 2048;
    static constexpr std::size_t kMaxIconNameBytes = 256;
    static constexpr std::uintmax_t kMaxFileBytes = 2 << 20;
    // A full list at the longest texts, every byte written as a six-byte escape, still loads.
    static_assert(kMaxPending * (6 * (kMaxTitleBytes + kMaxMessageBytes + 2 * kMaxIconNameBytes) + 512) < kMaxFileBytes);
    // Longer delays are cut to this, so that no due time overflows the clock.
    static constexpr std::chrono::hours kMaxDelay{24 * 366 * 10};

    NotificationService();
    explicit NotificationService(Settings settings);

    static NotificationService& Current();

    // Schedules the notification `delay` from now (a negative delay means now) and returns its id;
    // 0 when refused (text or icon name too long or not UTF-8, too many pending, nothing to
    // show), with a log line.
    int Schedule(LocalNotification notification, std::chrono::seconds delay);
    bool Cancel(int id);
    void CancelAll();
    // Pending notifications, earliest due first.
    std::vector<LocalNotification> Pending() const;

    // Hands every notification due by now to the backend, including those that fell due while the
    // game was not running.
    void EarlyUpdate() override;

    const std::filesystem::path& file() const { return file_; }

private:
    void Load();
    void Save() const;
    void SortByDueTime();
    // Why the notification cannot be kept in the pending-list file, or null when it can.
    static const char* Unkeepable(const LocalNotification& notification);

    std::filesystem::path file_;
    std::shared_ptr<NotificationBackend> backend_;
    std::shared_ptr<CalendarClock> clock_;
    std::vector<LocalNotification> pending_;
    int lastId_ = 0;
};

}  // namespace deadeye
