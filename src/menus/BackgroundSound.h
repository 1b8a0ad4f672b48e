// A music object that survives scene loads and can switch to a dramatic track.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;

class BackgroundSound : public Behaviour {
public:
    Ref<AudioClip> DaramticMusic;

    void Start() override;
    // Plays the dramatic track from its start on this object's audio source, at volume 0.9.
    void ChangeDramaticMusic();

    static void Reflect(Reflector<BackgroundSound>& r);
};

}  // namespace deadeye
