// A designer record stored as a JSON file under content/ (missions, rifles, price tables).
// Assets are loaded once, shared by every reference, and live as long as the world.
#pragma once

#include "platform/core/Object.h"

namespace deadeye {

class DataAsset : public Object {
public:
    // Path of the file it was read from, relative to the content folder.
    const std::string& assetPath() const { return assetPath_; }

private:
    friend class ContentLibrary;
    std::string assetPath_;
};

}  // namespace deadeye
