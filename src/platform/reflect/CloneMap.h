// Maps objects of a copied tree to their copies, so references inside the tree follow the copy.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace deadeye {

class Object;

// A copy adds every pair first and then remaps the fields that refer into the tree, so the
// pairs sit in one list, sorted once when the first look-up comes, rather than a node each.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) {
        pairs_.emplace_back(original, copy);
        sorted_ = false;
    }
    // The copy of an object inside the tree; an object outside it maps to itself. An object
    // added twice maps to its later copy.
    Object* Remap(Object* original) const {
        if (!sorted_) {
            std::stable_sort(pairs_.begin(), pairs_.end(), [](const Pair& a, const Pair& b) { return Before(a.first, b.first); });
            sorted_ = true;
        }
        const auto after = std::upper_bound(pairs_.begin(), pairs_.end(), original,
                                            [](const Object* key, const Pair& pair) { return Before(key, pair.first); });
        if (after == pairs_.begin() || Before((after - 1)->first, original)) return original;
        return (after - 1)->second;
    }

private:
    using Pair = std::pair<const Object*, Object*>;
    static bool Before(const Object* a, const Object* b) { return std::less<const Object*>()(a, b); }

    // Sorting on look-up changes only the order of the pairs, not what they map.
    mutable std::vector<Pair> pairs_;
    mutable bool sorted_ = true;
};

}  // namespace deadeye
