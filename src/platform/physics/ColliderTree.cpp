// Median-split construction and refitting of the collider tree.
#include "platform/physics/ColliderTree.h"

#include <algorithm>
#include <numeric>

namespace deadeye {

void ColliderTree::Build(const std::vector<Bounds>& bounds) {
    nodes_.clear();
    items_.resize(bounds.size());
    std::iota(items_.begin(), items_.end(), 0);
    if (bounds.empty()) return;
    std::vector<Vector3> centres(bounds.size());
    for (std::size_t i = 0; i < bounds.size(); ++i) centres[i] = bounds[i].center;
    nodes_.reserve(2 * bounds.size() / kLeafSize + 2);
    BuildNode(bounds, centres, 0, static_cast<int>(bounds.size()));
}

std::int32_t ColliderTree::BuildNode(const std::vector<Bounds>& bounds, std::vector<Vector3>& centres, int begin,
                                     int end) {
    const auto index = static_cast<std::int32_t>(nodes_.size());
    nodes_.push_back({});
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
    if (end - begin <= kLeafSize || (spread.x <= 0.f && spread.y <= 0.f && spread.z <= 0.f)) {
        nodes_[static_cast<std::size_t>(index)].first = begin;
        nodes_[static_cast<std::size_t>(index)].count = end - begin;
        return index;
    }
    // Split at the median along the axis where the centres spread most; a median split
    // keeps the depth logarithmic whatever the layout.
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const int middle = begin + (end - begin) / 2;
    std::nth_element(items_.begin() + begin, items_.begin() + middle, items_.begin() + end,
                     [&](std::int32_t a, std::int32_t b) {
                         return centres[static_cast<std::size_t>(a)][axis] < centres[static_cast<std::size_t>(b)][axis];
                     });
    BuildNode(bounds, centres, begin, middle);
    const std::int32_t right = BuildNode(bounds, centres, middle, end);
    nodes_[static_cast<std::size_t>(index)].first = right;
    nodes_[static_cast<std::size_t>(index)].count = 0;
    return index;
}

void ColliderTree::Refit(const std::vector<Bounds>& bounds) {
    // Children always follow their parent in the array, so a backward sweep sees them first.
    for (std::size_t n = nodes_.size(); n-- > 0;) {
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
}

}  // namespace deadeye
