// Scheduling, the pending-list file and delivery of local notifications.
#include "platform/kits/notifications/NotificationService.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/files/SafeFile.h"
#include "platform/kits/notifications/LogNotificationBackend.h"
#include "platform/log/Log.h"
#include "platform/services/CurrentSystem.h"

namespace deadeye {

// Keeps the pending notifications sorted by due time and mirrors them to a JSON file. Construction
// loads that file; scheduling and cancelling change the list and write it again; EarlyUpdate takes
// the due ones off the front, saves, then passes them to the backend. The order matters to
// EarlyUpdate, which looks only at the front, so code that adds an entry or changes a due time
// must sort afterwards. Ids stay unique within the list, and the id counter is saved beside it.
NotificationService::NotificationService() : NotificationService(Settings{}) {}

NotificationService::NotificationService(Settings settings)
    : file_(std::filesystem::path(settings.folder.empty() ? Application::persistentDataPath() : settings.folder) /
            kFileName),
      backend_(settings.backend ? std::move(settings.backend) : std::make_shared<LogNotificationBackend>()),
      clock_(settings.clock ? std::move(settings.clock) : CalendarClock::Default()) {
    // Runs last because it needs file_ set; entries already overdue stay in the list until the
    // first EarlyUpdate.
    Load();
}

NotificationService& NotificationService::Current() { return CurrentSystem<NotificationService>(); }

int NotificationService::Schedule(LocalNotification notification, std::chrono::seconds delay) {
    if (notification.title.empty() && notification.message.empty()) {
        Log::Line("Notifications: refused a notification with neither title nor message");
        return 0;
    }
    if (const char* why = Unkeepable(notification)) {
        Log::Line("Notifications: refused a notification: ", why);
        return 0;
    }
    if (notification.id < 0) {
        Log::Line("Notifications: refused the negative id ", notification.id);
        return 0;
    }
    // An id of 0 matches nothing, so it counts as an addition. Replacing leaves the size unchanged
    // and is therefore allowed even with 64 pending.
    auto replaced = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const LocalNotification& p) { return notification.id != 0 && p.id == notification.id; });
    if (replaced == pending_.end() && pending_.size() >= kMaxPending) {
        Log::Line("Notifications: refused \"", notification.title.substr(0, 40), "\": ", kMaxPending, " already pending");
        return 0;
    }
    if (notification.id == 0) {
        // Ids run up and wrap past the largest int, skipping any still pending.
        do {
            // With lastId_ at 5 and id 6 pending, the loop passes 6 and gives 7; after 2147483647
            // it tries 1. It must end, since the check above leaves at most 63 ids taken.
            lastId_ = lastId_ == 0x7fffffff ? 1 : lastId_ + 1;
        } while (std::any_of(pending_.begin(), pending_.end(), [&](const LocalNotification& p) { return p.id == lastId_; }));
        notification.id = lastId_;
    }
    // A delay of -5 seconds becomes 0, and one above 87840 hours becomes 87840 hours.
    const auto wait = std::clamp<std::chrono::seconds>(delay, std::chrono::seconds(0), kMaxDelay);
    // A clock near the end of its range holds the due time there rather than overflow.
    const auto now = clock_->Now();
    const auto latest = CalendarClock::FromUnixSeconds(CalendarClock::LatestUnixSecond());
    // The wait is subtracted from the latest time instead of added to now, so the comparison
    // itself cannot overflow.
    notification.fireAt = now < latest - wait ? now + wait : latest;
    const int id = notification.id;
    // The iterator from the search is still good here because nothing has changed pending_ since.
    if (replaced != pending_.end()) *replaced = std::move(notification);
    else pending_.push_back(std::move(notification));
    SortByDueTime();
    Save();
    return id;
}

bool NotificationService::Cancel(int id) {
    // Erasing keeps the remaining order, so no new sort is needed.
    const auto removed = std::erase_if(pending_, [id](const LocalNotification& p) { return p.id == id; });
    if (removed) Save();
    return removed > 0;
}

void NotificationService::CancelAll() {
    // lastId_ is kept, so new ids carry on from it instead of starting again at 1.
    pending_.clear();
    Save();
}

std::vector<LocalNotification> NotificationService::Pending() const { return pending_; }

void NotificationService::EarlyUpdate() {
    // The front is the earliest, so a frame with nothing due ends here without copying or touching
    // the file.
    if (pending_.empty() || pending_.front().fireAt > clock_->Now()) return;
    const auto now = clock_->Now();
    std::vector<LocalNotification> due;
    // One due exactly now counts as due, since only later times stop the search.
    auto firstLater = std::find_if(pending_.begin(), pending_.end(), [now](const LocalNotification& p) { return p.fireAt > now; });
    due.assign(pending_.begin(), firstLater);
    pending_.erase(pending_.begin(), firstLater);
    // Saved before showing, so that a crash in a backend cannot show the same notification on every start.
    Save();
    // Walks the local copy, so a backend that schedules or cancels from Show does not disturb this
    // loop.
    for (const LocalNotification& notification : due) backend_->Show(notification);
}

// Shared by Schedule and Load, so both hold to the same limits. Sizes are bytes, not characters:
// an é in UTF-8 uses two.
const char* NotificationService::Unkeepable(const LocalNotification& notification) {
    if (notification.title.size() > kMaxTitleBytes || notification.message.size() > kMaxMessageBytes)
        return "title or message too long";
    // The file must stay loadable: one huge name would push it past the size it is read at.
    if (notification.smallIcon.size() > kMaxIconNameBytes || notification.largeIcon.size() > kMaxIconNameBytes)
        return "icon name too long";
    for (const std::string* text : {&notification.title, &notification.message, &notification.smallIcon, &notification.largeIcon}) {
        // The file is JSON, which holds UTF-8 text only; the writer is the judge of that.
        try {
            (void)nlohmann::json(*text).dump();
        } catch (const nlohmann::json::type_error&) {
            return "a text is not UTF-8";
        }
    }
    return nullptr;
}

// Stable, so notifications due at the same moment keep their order in the list.
void NotificationService::SortByDueTime() {
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const LocalNotification& a, const LocalNotification& b) { return a.fireAt < b.fireAt; });
}

void NotificationService::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::string error;
    const auto size = std::filesystem::file_size(file_, ec);
    std::optional<std::vector<std::uint8_t>> bytes;
    if (ec) error = ec.message();
    else if (size > kMaxFileBytes) error = "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
    else bytes = SafeFile::ReadAll(file_, error);

    nlohmann::json document;
    if (bytes) {
        // With exceptions off, broken JSON yields a discarded value, which is not an object and so
        // falls into the same error as a wrong shape.
        document = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (!document.is_object() || !document.contains("pending") || !document["pending"].is_array())
            error = "not a list of pending notifications";
    }
    if (!error.empty()) {
        // Kept aside rather than overwritten, so that nothing is lost without a trace.
        std::string moveError;
        const auto aside = SafeFile::MoveAside(file_, moveError);
        Log::Line("Notifications: cannot read ", file_.string(), " (", error, "); ",
                  aside ? "kept it as " + aside->string() : "could not move it aside: " + moveError);
        return;
    }
    if (document.contains("lastId") && document["lastId"].is_number_integer()) {
        const auto last = document["lastId"].get<long long>();
        if (last > 0 && last <= 0x7fffffff) lastId_ = static_cast<int>(last);
    }
    for (const auto& entry : document["pending"]) {
        auto notification = LocalNotification::FromJson(entry);
        const bool duplicate = notification && std::any_of(pending_.begin(), pending_.end(),
                                                           [&](const LocalNotification& p) { return p.id == notification->id; });
        // The null test comes first, so the dereference at the end is reached only with a parsed
        // entry. Of two entries with one id, the first in the file wins.
        if (!notification || duplicate || pending_.size() >= kMaxPending || Unkeepable(*notification) != nullptr) {
            Log::Line("Notifications: skipped an unusable entry in ", file_.string());
            continue;
        }
        // A counter behind the entries is raised: a saved 3 with a pending id 9 becomes 9, so the
        // next new id is 10.
        lastId_ = std::max(lastId_, notification->id);
        pending_.push_back(std::move(*notification));
    }
    SortByDueTime();
}

void NotificationService::Save() const {
    // Starts as an explicit array so that an empty list is written as [] and not null, which Load
    // would reject.
    nlohmann::json list = nlohmann::json::array();
    for (const LocalNotification& notification : pending_) list.push_back(notification.ToJson());
    const std::string text = nlohmann::json{{"lastId", lastId_}, {"pending", list}}.dump(2);
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::string error;
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    // A failed write is only logged; the list in memory stays as changed, and the next save writes
    // it whole.
    if (!SafeFile::WriteAtomically(file_, {data, text.size()}, error))
        Log::Line("Notifications: cannot save the pending list: ", error);
}

}  // namespace deadeye
