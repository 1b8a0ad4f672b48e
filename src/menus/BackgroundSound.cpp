// Music that survives scene loads and switches to its dramatic track on demand.
#include "menus/BackgroundSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {
constexpr float kDramaticVolume = 0.9f;
}

void BackgroundSound::Reflect(Reflector<BackgroundSound>& r) {
    r.base<Behaviour>();
    r.field("DaramticMusic", &BackgroundSound::DaramticMusic);
    r.method("ChangeDramaticMusic", &BackgroundSound::ChangeDramaticMusic);
}
DEADEYE_REGISTER(BackgroundSound)

void BackgroundSound::Start() { Object::DontDestroyOnLoad(gameObject()); }

void BackgroundSound::ChangeDramaticMusic() {
    auto* source = GetComponent<AudioSource>();
    if (!source) return;
    source->clip = DaramticMusic;
    source->Play();
    source->volume = kDramaticVolume;
}

}  // namespace deadeye
