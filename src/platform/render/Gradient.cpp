// Gradient blending and its content form.
#include "platform/render/Gradient.h"

#include <algorithm>

#include "platform/reflect/Reflector.h"
#include "platform/reflect/TimeOrderedKeys.h"

namespace deadeye {

// Blends the colour between the two keys around a time and moves the keys to and from content.
// Evaluate relies on keys in ascending time, which Load enforces; code that fills the public list
// itself must keep that order.
Color Gradient::Evaluate(float time) const {
    if (keys.empty()) return Color::white();
    if (time <= keys.front().time) return keys.front().color;
    if (time >= keys.back().time) return keys.back().color;
    // The early returns leave a time strictly inside the span, so both neighbours exist. Taking
    // the first key strictly later also keeps the divisor above zero when two keys share a time.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float s = (time - a.time) / (b.time - a.time);
    return {a.color.r + (b.color.r - a.color.r) * s, a.color.g + (b.color.g - a.color.g) * s,
            a.color.b + (b.color.b - a.color.b) * s, a.color.a + (b.color.a - a.color.a) * s};
}

void Gradient::Key::Reflect(Reflector<Key>& r) { r.field("time", &Key::time).field("color", &Key::color); }

void Gradient::Reflect(Reflector<Gradient>& r) { r.field("keys", &Gradient::keys); }

void FieldTraits<Gradient>::Load(Gradient& field, const nlohmann::json& value, LoadContext& context) {
    LoadTimeOrderedKeys(field, value, context);
}

nlohmann::json FieldTraits<Gradient>::Save(const Gradient& field) {
    return nlohmann::json{{"keys", FieldTraits<std::vector<Gradient::Key>>::Save(field.keys)}};
}

}  // namespace deadeye
