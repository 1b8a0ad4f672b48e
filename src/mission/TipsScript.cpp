// The random tip line.
#include "mission/TipsScript.h"

#include "platform/math/Random.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Text.h"

namespace deadeye {

// Start writes one random entry of tips to the label, and leaves the label's text as it was when
// there are no tips.
void TipsScript::Reflect(Reflector<TipsScript>& r) {
    r.base<Behaviour>();
    r.field("tips", &TipsScript::tips).field("tipsText", &TipsScript::tipsText);
}
DEADEYE_REGISTER(TipsScript)

void TipsScript::Start() {
    if (tips.empty() || !tipsText) return;
    tipsText->text = tips[Random::Range(0, static_cast<int>(tips.size()))];
}

}  // namespace deadeye
