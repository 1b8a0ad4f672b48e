// The value tween's curves are the tween kit's: the same Penner equations in the same family
// order, the kit's numbering shifted by its Linear at 0.
#include "data/Easing.h"

#include <utility>

#include "platform/kits/tween/Ease.h"

namespace deadeye {

namespace {
constexpr int kCurves = 30;

float Identity(float k) { return k; }

template <int Index>
float Curve(float k) {
    return Ease::Evaluate(static_cast<EaseType>(Index + 1), k);
}

template <int... Index>
std::map<Easing::Type, Easing::Function> Table(std::integer_sequence<int, Index...>) {
    return {{static_cast<Easing::Type>(Index), &Curve<Index>}...};
}
}  // namespace

const std::map<Easing::Type, Easing::Function>& Easing::interpolation() {
    static const std::map<Type, Function> table = Table(std::make_integer_sequence<int, kCurves>());
    return table;
}

Easing::Function Easing::Get(Type type) {
    if (type == Type::Linear) return Identity;
    auto it = interpolation().find(type);
    return it == interpolation().end() ? Identity : it->second;
}

}  // namespace deadeye
