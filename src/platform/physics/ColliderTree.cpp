// Construction and refitting of the collider tree.
#include "platform/physics/ColliderTree.h"

#include <algorithm>
#include <numeric>

namespace deadeye {

// Builds a binary tree of boxes over item bounds and keeps it fitted as items move. BuildNode
// splits a range of items_ in place until a leaf is small enough, recording parents and each
// item's leaf on the way. Both Refit forms start from those leaves and climb the parent links,
// recomputing boxes through FitNode without changing the structure. Item numbers are positions in
// the bounds array, so a refit needs the same numbering as the build.
void ColliderTree::Build(const std::vector<Bounds>& bounds) {
    nodes_.clear();
    parents_.clear();
    leafOf_.assign(bounds.size(), -1);
    items_.resize(bounds.size());
    std::iota(items_.begin(), items_.end(), 0);
    if (bounds.empty()) return;
    std::vector<Vector3> centres(bounds.size());
    for (std::size_t i = 0; i < bounds.size(); ++i) centres[i] = bounds[i].center;
    // Only an estimate; the arrays may still grow beyond it when leaves hold a single item.
    nodes_.reserve(2 * bounds.size() / kLeafSize + 2);
    parents_.reserve(nodes_.capacity());
    BuildNode(bounds, centres, 0, static_cast<int>(bounds.size()), 0, -1);
}

std::int32_t ColliderTree::BuildNode(const std::vector<Bounds>& bounds, std::vector<Vector3>& centres, int begin,
                                     int end, int depth, std::int32_t parent) {
    // The node is addressed by index throughout, because the recursive calls append to nodes_ and
    // may move its storage, which would leave a reference dangling.
    const auto index = static_cast<std::int32_t>(nodes_.size());
    // Appended before either child is built, which puts every parent ahead of its children in the
    // array.
    nodes_.push_back({});
    parents_.push_back(parent);
    // Starts inside out, so the first item's box replaces both corners.
    Vector3 min(Mathf::Infinity), max(-Mathf::Infinity);
    Vector3 centreMin(Mathf::Infinity), centreMax(-Mathf::Infinity);
    for (int i = begin; i < end; ++i) {
        const Bounds& b = bounds[static_cast<std::size_t>(items_[static_cast<std::size_t>(i)])];
        min = glm::min(min, b.min());
        max = glm::max(max, b.max());
        centreMin = glm::min(centreMin, b.center);
        centreMax = glm::max(centreMax, b.center);
    }
    nodes_[static_cast<std::size_t>(index)].min = min;
    nodes_[static_cast<std::size_t>(index)].max = max;
    const Vector3 spread = centreMax - centreMin;
    const int count = end - begin;
    // Items whose centres all coincide cannot be told apart by any split, so they share one leaf
    // even when there are more than kLeafSize.
    if (count <= kLeafSize || (spread.x <= 0.f && spread.y <= 0.f && spread.z <= 0.f)) {
        nodes_[static_cast<std::size_t>(index)].first = begin;
        nodes_[static_cast<std::size_t>(index)].count = count;
        for (int i = begin; i < end; ++i) leafOf_[static_cast<std::size_t>(items_[static_cast<std::size_t>(i)])] = index;
        return index;
    }
    // Choose the split by the surface-area heuristic over binned centres: rays cross a box
    // about in proportion to its surface, so the split that minimises the summed surface
    // times item count of the two halves makes the cheapest tree to trace. Scenes mix a
    // huge ground box with small props, where a plain median split does badly.
    constexpr int kBins = 16;
    struct Bin {
        Vector3 min{Mathf::Infinity}, max{-Mathf::Infinity};
        int count = 0;
    };
    // Half the surface is enough, since costs are only compared with each other. The clamp turns
    // the inside-out box of an empty run of bins into area 0 instead of a product of infinities.
    auto area = [](const Vector3& min, const Vector3& max) {
        const Vector3 d = glm::max(max - min, Vector3(0.f));
        return d.x * d.y + d.y * d.z + d.z * d.x;
    };
    float bestCost = Mathf::Infinity;
    int bestAxis = -1, bestSplit = 0;
    // Deep down, median splits bound the depth whatever the heuristic would prefer.
    for (int axis = 0; axis < 3 && depth < kHeuristicDepth; ++axis) {
        // All centres are level on this axis, and the bin scale would divide by zero.
        if (spread[axis] <= 0.f) continue;
        Bin bins[kBins];
        const float scale = static_cast<float>(kBins) / spread[axis];
        auto binOf = [&](std::int32_t item) {
            const int b = static_cast<int>((centres[static_cast<std::size_t>(item)][axis] - centreMin[axis]) * scale);
            // With centres from 0 to 8 the scale is 2: a centre at 3 lands in bin 6, while one at
            // 8 gives 16 and is clamped into the last bin, 15.
            return std::clamp(b, 0, kBins - 1);
        };
        for (int i = begin; i < end; ++i) {
            const std::int32_t item = items_[static_cast<std::size_t>(i)];
            Bin& bin = bins[binOf(item)];
            const Bounds& b = bounds[static_cast<std::size_t>(item)];
            bin.min = glm::min(bin.min, b.min());
            bin.max = glm::max(bin.max, b.max());
            ++bin.count;
        }
        // Sweep from the right to know each suffix, then from the left to price each split.
        float rightArea[kBins];
        int rightCount[kBins];
        Vector3 min(Mathf::Infinity), max(-Mathf::Infinity);
        int running = 0;
        // Entry b describes bins b to 15. Bin 0 is left out because the left side of a split holds
        // at least that bin.
        for (int b = kBins - 1; b > 0; --b) {
            min = glm::min(min, bins[b].min);
            max = glm::max(max, bins[b].max);
            running += bins[b].count;
            rightArea[b] = area(min, max);
            rightCount[b] = running;
        }
        min = Vector3(Mathf::Infinity);
        max = Vector3(-Mathf::Infinity);
        running = 0;
        for (int b = 0; b < kBins - 1; ++b) {
            min = glm::min(min, bins[b].min);
            max = glm::max(max, bins[b].max);
            running += bins[b].count;
            // A split with nothing on one side would separate no items.
            if (running == 0 || rightCount[b + 1] == 0) continue;
            // A left half of area 2 with 3 items and a right half of area 5 with 1 item cost 2 * 3
            // + 5 * 1 = 11.
            const float cost = area(min, max) * static_cast<float>(running) +
                               rightArea[b + 1] * static_cast<float>(rightCount[b + 1]);
            if (cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                // Stored as the first bin of the right half, matching the strict comparison in the
                // partition.
                bestSplit = b + 1;
            }
        }
    }
    int middle = begin + count / 2;
    if (bestAxis >= 0) {
        const float scale = static_cast<float>(kBins) / spread[bestAxis];
        const auto it = std::partition(items_.begin() + begin, items_.begin() + end, [&](std::int32_t item) {
            // Must be the same arithmetic as in binOf, or items would fall on the other side of
            // the split than the one they were priced on.
            const int b = static_cast<int>((centres[static_cast<std::size_t>(item)][bestAxis] - centreMin[bestAxis]) * scale);
            return std::clamp(b, 0, kBins - 1) < bestSplit;
        });
        middle = static_cast<int>(it - items_.begin());
    }
    if (middle == begin || middle == end) {
        // No useful heuristic split: halve at the median of the widest axis instead.
        const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
        middle = begin + count / 2;
        std::nth_element(items_.begin() + begin, items_.begin() + middle, items_.begin() + end,
                         [&](std::int32_t a, std::int32_t b) {
                             return centres[static_cast<std::size_t>(a)][axis] < centres[static_cast<std::size_t>(b)][axis];
                         });
    }
    // Building the left half first puts its root at index + 1, so only the right child's index has
    // to be stored.
    BuildNode(bounds, centres, begin, middle, depth + 1, index);
    const std::int32_t right = BuildNode(bounds, centres, middle, end, depth + 1, index);
    nodes_[static_cast<std::size_t>(index)].first = right;
    // Zero marks an inner node; FitNode and the traversals tell the two kinds apart by it.
    nodes_[static_cast<std::size_t>(index)].count = 0;
    return index;
}

// An inner node is fitted from its children's stored boxes, so they must be up to date before this
// is called on their parent.
void ColliderTree::FitNode(std::size_t n, const std::vector<Bounds>& bounds) {
    Node& node = nodes_[n];
    if (node.count > 0) {
        Vector3 min(Mathf::Infinity), max(-Mathf::Infinity);
        for (std::int32_t i = node.first; i < node.first + node.count; ++i) {
            const Bounds& b = bounds[static_cast<std::size_t>(items_[static_cast<std::size_t>(i)])];
            min = glm::min(min, b.min());
            max = glm::max(max, b.max());
        }
        node.min = min;
        node.max = max;
    } else {
        const Node& left = nodes_[n + 1];
        const Node& right = nodes_[static_cast<std::size_t>(node.first)];
        node.min = glm::min(left.min, right.min);
        node.max = glm::max(left.max, right.max);
    }
}

void ColliderTree::Refit(const std::vector<std::int32_t>& moved, const std::vector<Bounds>& bounds) {
    // Each refit leaves the marks at zero, so after a rebuild that added nodes only the new
    // entries need the zero that resize gives them.
    stale_.resize(nodes_.size());
    for (const std::int32_t item : moved) {
        // Items the last build did not cover have no leaf and are passed over.
        if (item < 0 || static_cast<std::size_t>(item) >= leafOf_.size()) continue;
        // Above a node already marked, every box is marked too.
        for (std::int32_t n = leafOf_[static_cast<std::size_t>(item)]; n >= 0 && stale_[static_cast<std::size_t>(n)] == 0;
             n = parents_[static_cast<std::size_t>(n)])
            stale_[static_cast<std::size_t>(n)] = 1;
    }
    // Children always follow their parent in the array, so a backward sweep sees them first.
    for (std::size_t n = nodes_.size(); n-- > 0;) {
        if (stale_[n] == 0) continue;
        // Cleared as it is consumed, ready for the next refit.
        stale_[n] = 0;
        FitNode(n, bounds);
    }
}

// Suits one changed item at a time: the climb stops early on the assumption that the other boxes
// already fit their contents.
void ColliderTree::Refit(std::int32_t item, const std::vector<Bounds>& bounds) {
    if (item < 0 || static_cast<std::size_t>(item) >= leafOf_.size()) return;
    for (std::int32_t n = leafOf_[static_cast<std::size_t>(item)]; n >= 0; n = parents_[static_cast<std::size_t>(n)]) {
        // A copy, because FitNode overwrites the node in place and the old corners are needed for
        // the comparison.
        const Node before = nodes_[static_cast<std::size_t>(n)];
        FitNode(static_cast<std::size_t>(n), bounds);
        const Node& after = nodes_[static_cast<std::size_t>(n)];
        // Boxes above an unchanged one are unchanged too.
        if (after.min == before.min && after.max == before.max) return;
    }
}

}  // namespace deadeye
