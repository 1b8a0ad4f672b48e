// The file form of one pending notification.
#include "platform/kits/notifications/LocalNotification.h"

namespace deadeye {

// Turns a notification into a JSON object and back, so that a pending one can outlive a restart.
// Reading checks presence, type and range before it builds anything, so a bad entry gives nothing
// rather than a half-filled notification. The field names must match on both sides: one renamed
// here makes entries already on disk unreadable.
nlohmann::json LocalNotification::ToJson() const {
    return {{"id", id},
            {"title", title},
            {"message", message},
            {"iconColor", {iconColor.r, iconColor.g, iconColor.b, iconColor.a}},
            {"smallIcon", smallIcon},
            {"largeIcon", largeIcon},
            {"silent", silent},
            {"fireAt", CalendarClock::ToUnixSeconds(fireAt)}};
}

std::optional<LocalNotification> LocalNotification::FromJson(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto text = [&](const char* name) { return entry.contains(name) && entry[name].is_string(); };
    if (!entry.contains("id") || !entry["id"].is_number_integer() || !text("title") || !text("message") ||
        !text("smallIcon") || !text("largeIcon") || !entry.contains("silent") || !entry["silent"].is_boolean() ||
        !entry.contains("fireAt") || !entry["fireAt"].is_number_integer())
        return std::nullopt;
    // A missing colour becomes a JSON null, which fails the array test below, so the entry is
    // refused rather than given the default white.
    const nlohmann::json& colour = entry.contains("iconColor") ? entry["iconColor"] : nlohmann::json();
    if (!colour.is_array() || colour.size() != 4) return std::nullopt;
    for (const auto& component : colour)
        if (!component.is_number()) return std::nullopt;
    // Read wide so that the range check sees the value before it is narrowed: 4294967297 is
    // refused below, where a 32-bit int could have turned it into 1.
    const auto id = entry["id"].get<long long>();
    const auto fireAt = entry["fireAt"].get<long long>();
    // Bounds keep a damaged file from overflowing the clock's range.
    if (id <= 0 || id > 0x7fffffff || fireAt < 0 || fireAt > CalendarClock::LatestUnixSecond()) return std::nullopt;

    LocalNotification n;
    n.id = static_cast<int>(id);
    n.title = entry["title"].get<std::string>();
    n.message = entry["message"].get<std::string>();
    n.iconColor = {colour[0].get<float>(), colour[1].get<float>(), colour[2].get<float>(), colour[3].get<float>()};
    n.smallIcon = entry["smallIcon"].get<std::string>();
    n.largeIcon = entry["largeIcon"].get<std::string>();
    n.silent = entry["silent"].get<bool>();
    n.fireAt = CalendarClock::FromUnixSeconds(fireAt);
    return n;
}

}  // namespace deadeye
