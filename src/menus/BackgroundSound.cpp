// Music that survives scene loads.
#include "menus/BackgroundSound.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void BackgroundSound::Reflect(Reflector<BackgroundSound>& r) {
    r.base<Behaviour>();
    r.field("DaramticMusic", &BackgroundSound::DaramticMusic);
    r.method("ChangeDramaticMusic", &BackgroundSound::ChangeDramaticMusic);
}
DEADEYE_REGISTER(BackgroundSound)

void BackgroundSound::Start() {}
void BackgroundSound::ChangeDramaticMusic() {}

}  // namespace deadeye
