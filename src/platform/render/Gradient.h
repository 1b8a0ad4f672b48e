// Colours along a span of 0 to 1 (a particle's life): straight blends between keys, the first
// and last key's colour before and after them. An empty gradient is white throughout.
//
// In content: {"keys": [{"time": 0, "color": [1, 1, 0, 1]}, {"time": 1, "color": [1, 0, 0, 0]}]},
// keys in ascending time.
#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/reflect/FieldTraits.h"

namespace deadeye {

class Gradient {
public:
    struct Key {
        float time = 0.f;
        Color color = Color::white();

        static void Reflect(Reflector<Key>& r);
    };

    Color Evaluate(float time) const;

    std::vector<Key> keys;

    static void Reflect(Reflector<Gradient>& r);
};

// A gradient refuses keys out of time order, as a curve does.
template <>
struct FieldTraits<Gradient> {
    static void Load(Gradient& field, const nlohmann::json& value, LoadContext& context);
    static void Copy(Gradient& field, const Gradient& source, const CloneMap&) { field = source; }
    static nlohmann::json Save(const Gradient& field);
};

}  // namespace deadeye
