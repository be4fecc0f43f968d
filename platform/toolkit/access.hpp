#pragma once
// The accessibility tree of one frame: plain values that a platform bridge turns into its own
// objects (UI Automation, AT-SPI).
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace toolkit {

using NodeId = std::uint64_t;

enum class Role : std::uint8_t { window, progress_indicator };

// Bounds in the coordinates of the node's parent chain (points), 64-bit floats.
struct AccessRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend constexpr bool operator==(const AccessRect&, const AccessRect&) = default;
};

// Row-major 2x3 affine matrix (a, b, c, d, e, f): x' = a x + c y + e, y' = b x + d y + f.
using Affine = std::array<double, 6>;

struct AccessNode {
    NodeId id = 0;
    NodeId parent = 0;  // the root is its own parent
    Role role = Role::window;
    std::optional<AccessRect> bounds;
    std::optional<Affine> transform;  // applies to its own bounds and everything below it
    bool disabled = false;
    // No node of this toolkit carries a name, a value or an action; a bridge reads the window's
    // name from the window itself.
    friend bool operator==(const AccessNode&, const AccessNode&) = default;
};

struct AccessTree {
    std::vector<AccessNode> nodes;  // nodes[0] is the root; children follow in order
    NodeId root = 0;
    NodeId focus = 0;
    friend bool operator==(const AccessTree&, const AccessTree&) = default;

    // Children of `id` in order, by walking the flat list (trees here are tiny).
    template <class F>
    void for_each_child(NodeId id, F&& f) const {
        for (const AccessNode& n : nodes)
            if (n.parent == id && n.id != id) f(n);
    }
    const AccessNode* find(NodeId id) const {
        for (const AccessNode& n : nodes)
            if (n.id == id) return &n;
        return nullptr;
    }
};

// The root's identifier: the same in every frame and every run.
inline constexpr NodeId root_node_id = 0x5EED'0000'0000'0001ull;

// Makes `tree` hold only its root: the window role, focused, scaling points to pixels by
// `pixels_per_point` when given. Every frame's tree starts from it (keeping the list's memory),
// and a bridge shows it to a client that asks before the first real tree exists.
void reset_to_root(AccessTree& tree, std::optional<float> pixels_per_point);

}  // namespace toolkit
