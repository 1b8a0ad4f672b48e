// Progress of a background scene load: 0 to 0.9 while loading, 1 when the scene is active.
#pragma once

namespace deadeye {

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // While false the load stops at 0.9 and the scene is not switched.
    bool allowSceneActivation = true;

private:
    friend class SceneDirector;
    float progress_ = 0.f;
    bool done_ = false;
};

}  // namespace deadeye
