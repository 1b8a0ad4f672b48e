// Designer fields of a reward record.
#include "platform/kits/rewards/Reward.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void Reward::Reflect(Reflector<Reward>& r) {
    r.field("unit", &Reward::unit);
    r.field("reward", &Reward::reward);
    r.field("sprite", &Reward::sprite);
}

}  // namespace deadeye
