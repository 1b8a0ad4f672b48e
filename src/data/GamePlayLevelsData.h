// How one mission starts: where the player stands, how many kills it needs, view limits and
// which opening (objective panel, cut scene) it plays. Embedded in the mission controller.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"

namespace deadeye {

template <class T> class Reflector;

struct GamePlayLevelsData {
    Ref<Transform> playerStartPostion;
    int totalEnemiesToDestroy = 0;
    Ref<Transform> cameraSpawnPostion;  // optional
    bool takeAllHeadShots = false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool hasCutSceneOnStart = false;
    bool canShowObjective = false;
    bool leftSidePanel = false;
    bool canHaveSecondaryCamera = false;
    int skybox = 0;
    Color fogColor;
    float fogDensity = 0;

    static void Reflect(Reflector<GamePlayLevelsData>& r);
};

}  // namespace deadeye
