// Reading and writing clips: the kind decides which fields a clip may carry.
#include "platform/kits/sequencer/SequenceClip.h"

#include <algorithm>
#include <array>
#include <utility>

namespace deadeye {

namespace {

// Turns clips into JSON and back, with the kind deciding which fields are allowed. This table is
// the one source of the kind names, for loading, saving and error messages. Load finds the kind
// first, resets the clip to that kind's defaults, reads each member and checks the ranges last.
// Save writes only the fields that Load accepts for the kind. A new kind needs an entry here and a
// case in both ReadKindField and Save.
constexpr std::array<std::pair<ClipKind, const char*>, 7> kKindNames{{
    {ClipKind::Activation, "activation"},
    {ClipKind::TextSwitch, "text"},
    {ClipKind::TimeDilation, "timeDilation"},
    {ClipKind::LightControl, "light"},
    {ClipKind::ScreenFade, "screenFade"},
    {ClipKind::NavigationDestination, "navigation"},
    {ClipKind::Signal, "signal"},
}};

// Joins the names with commas for the unknown-kind error; the separator is left out before the
// first.
std::string KindList() {
    std::string list;
    for (const auto& [kind, name] : kKindNames) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// Picks the loader by the field's type, so the calls below need not name it.
template <class T>
void Read(T& field, const nlohmann::json& value, LoadContext& context) {
    FieldTraits<T>::Load(field, value, context);
}

// Reads one field that belongs to the clip's kind; false when the kind has no such field.
bool ReadKindField(SequenceClip& clip, const std::string& key, const nlohmann::json& value, LoadContext& context) {
    switch (clip.kind) {
        case ClipKind::Activation: return false;
        case ClipKind::TextSwitch:
            // The comma runs Read first and then returns true. True means only that the field
            // belongs to the kind; a bad value is reported through the context.
            if (key == "text") return Read(clip.text, value, context), true;
            if (key == "color") return Read(clip.color, value, context), true;
            if (key == "fontSize") return Read(clip.fontSize, value, context), true;
            return false;
        case ClipKind::TimeDilation:
            if (key == "timeScale") return Read(clip.timeScale, value, context), true;
            return false;
        case ClipKind::LightControl:
            if (key == "color") return Read(clip.color, value, context), true;
            if (key == "intensity") return Read(clip.intensity, value, context), true;
            if (key == "bounceIntensity") return Read(clip.bounceIntensity, value, context), true;
            if (key == "range") return Read(clip.range, value, context), true;
            return false;
        case ClipKind::ScreenFade:
            if (key == "color") return Read(clip.color, value, context), true;
            if (key == "from") return Read(clip.from, value, context), true;
            if (key == "to") return Read(clip.to, value, context), true;
            return false;
        case ClipKind::NavigationDestination:
            if (key == "destination") return Read(clip.destination, value, context), true;
            return false;
        case ClipKind::Signal:
            // Read together once the members are checked.
            return key == "component" || key == "method" || key == "argument";
    }
    return false;
}

}  // namespace

const char* SequenceClip::KindName(ClipKind kind) {
    for (const auto& [k, name] : kKindNames)
        if (k == kind) return name;
    return "?";
}

// The starting point for loading, so members missing from the content keep these values. A screen
// fade that names no colour is black.
SequenceClip SequenceClip::Defaults(ClipKind kind) {
    SequenceClip clip;
    clip.kind = kind;
    if (kind == ClipKind::ScreenFade) clip.color = Color::black();
    return clip;
}

// Reports problems to the context instead of throwing. The checks on shape and kind come before
// the first write, so a clip that fails them leaves the field untouched.
void FieldTraits<SequenceClip>::Load(SequenceClip& field, const nlohmann::json& value, LoadContext& context) {
    if (!value.is_object()) return context.Error("expected a clip object, found " + detail::KindOf(value));
    if (!value.contains("kind") || !value["kind"].is_string()) return context.Error("a clip needs a \"kind\" string");
    const std::string kindName = value["kind"].get<std::string>();
    auto known = std::find_if(kKindNames.begin(), kKindNames.end(), [&](const auto& entry) { return kindName == entry.second; });
    if (known == kKindNames.end()) {
        LoadContext::Scope scope(context, "kind");
        return context.Error("unknown clip kind \"" + kindName + "\"; the kinds are " + KindList());
    }
    // Replaces the whole clip, so nothing of its earlier content survives. It must come before the
    // loop, because ReadKindField chooses by the clip's kind, wherever "kind" stands in the
    // object.
    field = SequenceClip::Defaults(known->first);
    // The context may already hold errors from elsewhere, so only a rise in the count tells that
    // this clip has failed.
    const std::size_t errorsBefore = context.errors().size();
    for (const auto& [key, member] : value.items()) {
        if (key == "kind") continue;
        LoadContext::Scope scope(context, key);
        if (key == "start") Read(field.start, member, context);
        else if (key == "duration" && field.kind != ClipKind::Signal) Read(field.duration, member, context);
        else if (!ReadKindField(field, key, member, context))
            context.Error(std::string("a ") + SequenceClip::KindName(field.kind) + " clip has no field \"" + key + "\"");
    }
    // After a bad member the range checks and the signal's call are skipped, as they would work on
    // a clip that is only partly read.
    if (context.errors().size() != errorsBefore) return;
    if (field.start < 0.f) {
        LoadContext::Scope scope(context, "start");
        context.Error("a clip cannot start before the sequence");
    }
    if (field.duration < 0.f) {
        LoadContext::Scope scope(context, "duration");
        context.Error("a clip cannot last less than nothing");
    }
    // Gets the whole clip object, because component, method and argument stand directly among the
    // clip's own members.
    if (field.kind == ClipKind::Signal) PersistentCall::LoadMethod(field.call, value, context);
}

// Writes the fields of the clip's kind even when they hold their defaults. Fields of other kinds
// are left out, since Load would refuse them.
nlohmann::json FieldTraits<SequenceClip>::Save(const SequenceClip& clip) {
    nlohmann::json out{{"kind", SequenceClip::KindName(clip.kind)}, {"start", clip.start}};
    // Load rejects a duration on a signal, so none is written.
    if (clip.kind != ClipKind::Signal) out["duration"] = clip.duration;
    switch (clip.kind) {
        case ClipKind::Activation: break;
        case ClipKind::TextSwitch:
            out["text"] = clip.text;
            out["color"] = FieldTraits<Color>::Save(clip.color);
            out["fontSize"] = clip.fontSize;
            break;
        case ClipKind::TimeDilation: out["timeScale"] = clip.timeScale; break;
        case ClipKind::LightControl:
            out["color"] = FieldTraits<Color>::Save(clip.color);
            out["intensity"] = clip.intensity;
            out["bounceIntensity"] = clip.bounceIntensity;
            out["range"] = clip.range;
            break;
        case ClipKind::ScreenFade:
            out["color"] = FieldTraits<Color>::Save(clip.color);
            out["from"] = clip.from;
            out["to"] = clip.to;
            break;
        case ClipKind::NavigationDestination: out["destination"] = FieldTraits<Vector3>::Save(clip.destination); break;
        case ClipKind::Signal: {
            // The call saves as an object of its own; its members are lifted into the clip, where
            // Load looks for them.
            nlohmann::json call = clip.call.Save();
            out["component"] = call["component"];
            out["method"] = call["method"];
            // Tested first because indexing a missing key of a non-const JSON object would add it
            // as null.
            if (call.contains("argument")) out["argument"] = call["argument"];
            break;
        }
    }
    return out;
}

}  // namespace deadeye
