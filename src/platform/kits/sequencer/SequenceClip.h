// One clip of a cut-scene sequence: when it plays (seconds from the sequence's start) and
// what it does, by kind. In content:
//
//   {"kind": "activation", "start": 0, "duration": 2}
//   {"kind": "text", "start": 1, "duration": 3, "text": "Hostage", "color": [1, 0, 0], "fontSize": 20}
//   {"kind": "timeDilation", "start": 2, "duration": 1, "timeScale": 0.2}
//   {"kind": "light", "start": 0, "duration": 5, "color": [1, 0.8, 0.6], "intensity": 2, "bounceIntensity": 1, "range": 15}
//   {"kind": "screenFade", "start": 4, "duration": 1, "color": [0, 0, 0], "from": 0, "to": 1}
//   {"kind": "navigation", "start": 0, "duration": 4, "destination": [3, 0, 12]}
//   {"kind": "signal", "start": 1.5, "component": "Level2CutScene", "method": "AlertAll", "argument": 1}
//
// Fields a kind does not have are errors.
#pragma once

#include <string>

#include "platform/core/PersistentCall.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/reflect/FieldTraits.h"

namespace deadeye {

enum class ClipKind { Activation, TextSwitch, TimeDilation, LightControl, ScreenFade, NavigationDestination, Signal };

struct SequenceClip {
    ClipKind kind = ClipKind::Activation;
    float start = 0.f;
    float duration = 0.f;  // a signal has none: it fires at its start

    std::string text;             // text switch
    Color color = Color::white(); // text switch, light control; screen fade (black by default)
    int fontSize = 14;            // text switch
    float timeScale = 1.f;        // time dilation
    float intensity = 1.f;        // light control
    float bounceIntensity = 1.f;  // light control
    float range = 10.f;           // light control
    float from = 0.f, to = 1.f;   // screen fade: the colour's strength at the clip's start and end
    Vector3 destination{0.f};     // navigation destination
    PersistentCall call;          // signal: its target is the track's bound object

    // A clip of this kind with every field at its default.
    static SequenceClip Defaults(ClipKind kind);
    static const char* KindName(ClipKind kind);

    float end() const { return start + duration; }
    // Playing at `time`; at the sequence's held end a clip that ends there still plays.
    bool Covers(double time, bool atEnd) const {
        return start <= time && (time < end() || (atEnd && time <= end()));
    }
};

template <>
struct FieldTraits<SequenceClip> {
    static void Load(SequenceClip& field, const nlohmann::json& value, LoadContext& context);
    static void Copy(SequenceClip& field, const SequenceClip& source, const CloneMap&) { field = source; }
    static nlohmann::json Save(const SequenceClip& field);
};

}  // namespace deadeye
