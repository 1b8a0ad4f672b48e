// Maps objects of a copied tree to their copies, so references inside the tree follow the copy.
#pragma once

#include <unordered_map>

namespace deadeye {

class Object;

class CloneMap {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    // The copy of an object inside the tree; an object outside it maps to itself.
    Object* Remap(Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? original : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

}  // namespace deadeye
