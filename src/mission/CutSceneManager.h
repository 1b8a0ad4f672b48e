// Owns the cut-scene sequencer and cameras of the gameplay scene: an opening cut scene
// switches the camera on, the start of play stops the sequence and switches every camera off.
#pragma once

#include <vector>

#include "data/SingletonBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Camera;
class PlayableDirector;

class CutSceneManager : public SingletonBase<CutSceneManager> {
public:
    Ref<PlayableDirector> director;       // the sequencer on this object
    Ref<Camera> cam;                      // the cut-scene camera
    std::vector<Ref<GameObject>> Cameras; // extra cut-scene cameras

    void Awake() override;
    // The sequence plays as the scene set it up; the number does not choose it.
    void PlayCutSceneForLevel(int cutSceneNo);
    void StopAllCutScenes();

    static void Reflect(Reflector<CutSceneManager>& r);
};

}  // namespace deadeye
