// A notification the game schedules on the device: what it shows and when it is due.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/math/Color.h"
#include "platform/services/CalendarClock.h"

namespace deadeye {

struct LocalNotification {
    // Scheduling with an id already pending replaces that notification; 0 asks for a new id.
    int id = 0;
    std::string title;
    std::string message;
    Color iconColor = Color::white();
    // Icon names; empty shows the application's icon.
    std::string smallIcon;
    std::string largeIcon;
    // Shown without sound or vibration.
    bool silent = false;
    // When it is due; set by the service from the delay.
    CalendarClock::TimePoint fireAt{};

    nlohmann::json ToJson() const;
    // Nothing for an entry of the wrong shape.
    static std::optional<LocalNotification> FromJson(const nlohmann::json& entry);
};

}  // namespace deadeye
