// A bounding-volume hierarchy over collider bounds, so that a ray or an overlap visits only
// the few colliders near it instead of every collider in the scene.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/Bounds.h"

namespace deadeye {

class ColliderTree {
public:
    // Builds over items 0..bounds.size()-1.
    void Build(const std::vector<Bounds>& bounds);
    // Keeps the structure and recomputes the boxes that hold any of the moved items (each
    // box once, children before their parents); cheaper than a build, looser after large
    // moves. The boxes come out as a refit of every node would make them.
    void Refit(const std::vector<std::int32_t>& moved, const std::vector<Bounds>& bounds);
    // Refits only the boxes that hold one moved item: its leaf and the leaf's ancestors, so a
    // single mover costs the depth of the tree rather than its size.
    void Refit(std::int32_t item, const std::vector<Bounds>& bounds);
    bool empty() const { return nodes_.empty(); }

    // Visits the items whose boxes the ray crosses within maxDistance, nearer subtrees first.
    // visit(item, maxDistance&) may shorten maxDistance (a closest-hit search does) to prune
    // what lies beyond. direction need not be normalised; distances are in its units. A
    // margin widens every box by that much on each side, so a volume swept along the ray
    // (a sphere cast) finds the items its own box may touch.
    template <class Visit>
    void Ray(const Vector3& origin, const Vector3& direction, float maxDistance, Visit&& visit,
             const Vector3& margin = Vector3(0.f)) const;
    // Visits the items whose boxes intersect the box.
    template <class Visit>
    void Overlap(const Bounds& box, Visit&& visit) const;

private:
    struct Node {
        Vector3 min, max;
        std::int32_t first;  // leaf: first entry of items_; inner: index of the right child
        std::int32_t count;  // leaf: number of items; inner: 0 (the left child follows)
    };
    static constexpr int kLeafSize = 2;
    // Traversal stacks hold one entry per level; below kHeuristicDepth every split halves
    // the items, so no tree of up to 2^31 items gets deeper than kMaxDepth.
    static constexpr int kMaxDepth = 64;
    static constexpr int kHeuristicDepth = 32;

    std::int32_t BuildNode(const std::vector<Bounds>& bounds, std::vector<Vector3>& centres, int begin, int end,
                           int depth, std::int32_t parent);
    // The box of a leaf from its items, or of an inner node from its children.
    void FitNode(std::size_t node, const std::vector<Bounds>& bounds);
    // Entry distance of the ray into the node's box, or a negative value when it misses.
    static float Enter(const Node& node, const Vector3& origin, const Vector3& inverse, float maxDistance,
                       const Vector3& margin);

    std::vector<Node> nodes_;
    std::vector<std::int32_t> items_;
    std::vector<std::int32_t> parents_;  // per node, -1 for the root
    std::vector<std::int32_t> leafOf_;   // per item, the leaf that holds it
    std::vector<std::uint8_t> stale_;    // per node, while a refit gathers what to redo
};

inline float ColliderTree::Enter(const Node& node, const Vector3& origin, const Vector3& inverse, float maxDistance,
                                 const Vector3& margin) {
    const Vector3 t1 = (node.min - margin - origin) * inverse;
    const Vector3 t2 = (node.max + margin - origin) * inverse;
    const Vector3 near = glm::min(t1, t2);
    const Vector3 far = glm::max(t1, t2);
    const float enter = std::max(std::max(near.x, near.y), std::max(near.z, 0.f));
    const float exit = std::min(std::min(far.x, far.y), std::min(far.z, maxDistance));
    return enter <= exit ? enter : -1.f;
}

template <class Visit>
void ColliderTree::Ray(const Vector3& origin, const Vector3& direction, float maxDistance, Visit&& visit,
                       const Vector3& margin) const {
    if (nodes_.empty()) return;
    // A tiny stand-in for zero components keeps the slab arithmetic free of 0 * infinity.
    Vector3 inverse;
    for (int i = 0; i < 3; ++i) {
        const float d = std::abs(direction[i]) < 1e-20f ? std::copysign(1e-20f, direction[i]) : direction[i];
        inverse[i] = 1.f / d;
    }
    struct Pending {
        std::int32_t node;
        float enter;
    };
    Pending stack[kMaxDepth];
    int size = 0;
    const float rootEnter = Enter(nodes_[0], origin, inverse, maxDistance, margin);
    if (rootEnter < 0.f) return;
    Pending current{0, rootEnter};
    for (;;) {
        const Node& node = nodes_[static_cast<std::size_t>(current.node)];
        if (node.count > 0) {
            for (std::int32_t i = node.first; i < node.first + node.count; ++i) visit(items_[static_cast<std::size_t>(i)], maxDistance);
        } else {
            const std::int32_t left = current.node + 1, right = node.first;
            const float leftEnter = Enter(nodes_[static_cast<std::size_t>(left)], origin, inverse, maxDistance, margin);
            const float rightEnter = Enter(nodes_[static_cast<std::size_t>(right)], origin, inverse, maxDistance, margin);
            const bool leftHit = leftEnter >= 0.f, rightHit = rightEnter >= 0.f;
            if (leftHit && rightHit) {
                // Go down the nearer child now and come back for the farther one.
                const bool leftFirst = leftEnter <= rightEnter;
                stack[size++] = leftFirst ? Pending{right, rightEnter} : Pending{left, leftEnter};
                current = leftFirst ? Pending{left, leftEnter} : Pending{right, rightEnter};
                continue;
            }
            if (leftHit || rightHit) {
                current = leftHit ? Pending{left, leftEnter} : Pending{right, rightEnter};
                continue;
            }
        }
        // Resume with the nearest postponed subtree that the ray still reaches.
        do {
            if (size == 0) return;
            current = stack[--size];
        } while (current.enter > maxDistance);
    }
}

template <class Visit>
void ColliderTree::Overlap(const Bounds& box, Visit&& visit) const {
    if (nodes_.empty()) return;
    const Vector3 min = box.min(), max = box.max();
    std::int32_t stack[kMaxDepth];
    int size = 0;
    stack[size++] = 0;
    while (size > 0) {
        const Node& node = nodes_[static_cast<std::size_t>(stack[--size])];
        if (glm::any(glm::lessThan(node.max, min)) || glm::any(glm::greaterThan(node.min, max))) continue;
        if (node.count > 0) {
            for (std::int32_t i = node.first; i < node.first + node.count; ++i) visit(items_[static_cast<std::size_t>(i)]);
            continue;
        }
        const std::int32_t index = static_cast<std::int32_t>(&node - nodes_.data());
        stack[size++] = node.first;
        stack[size++] = index + 1;
    }
}

}  // namespace deadeye
