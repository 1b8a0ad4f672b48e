// One object tree read from a file under the content folder and added to a scene that is
// already there, such as a mission's layout in the gameplay scene. The file holds one object
// node (as a scene's "objects" entries do). Its paths name its own objects by the fragment
// root's name first, as a scene's paths do, then the root objects it is added among.
#pragma once

#include <string>
#include <vector>

namespace deadeye {

class World;
class GameObject;

class SceneFragment {
public:
    // Builds the tree dormant (World::Commit wakes it). Null, with the errors, when the file or
    // any value in it is unusable; nothing of it is left in the world then.
    static GameObject* Build(World& world, const std::string& file, const std::vector<GameObject*>& surroundings,
                             std::vector<std::string>& errors);
};

}  // namespace deadeye
