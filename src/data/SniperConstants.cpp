// The save file's location.
#include "data/SniperConstants.h"

#include "platform/app/Application.h"

namespace deadeye {

std::string SniperConstants::dataFilepath() {
    return Application::persistentDataPath() + "/" + Application::identifier() + savefileName;
}

}  // namespace deadeye
