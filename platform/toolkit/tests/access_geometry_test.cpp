/*
 * Checks how client_pixel_rect turns a node's bounds into client pixels by carrying them up the
 * parent chain to the root, whose transform scales by pixels-per-point. Each test builds its own
 * root-and-spinner tree, and the later ones add nodes or transforms to it.
 */
#include "toolkit/access_geometry.hpp"

#include <gtest/gtest.h>

#include "toolkit/testing/view_access_tree.hpp"

namespace {

using toolkit::AccessNode;
using toolkit::AccessRect;
using toolkit::AccessTree;

using toolkit::testing::spinner_id;
using toolkit::testing::view_access_tree;

TEST(AccessGeometry, SlotInClientPixels) {
    struct Case {
        float ppp;
        AccessRect slot;
        AccessRect pixels;
    };
    // The scales and coordinates are exact in binary, so exact equality works: 8.25 * 2 = 16.5.
    const Case cases[] = {
        {1.0f, {8, 8, 792, 592}, {8, 8, 792, 592}},
        {1.5f, {8, 8, 792, 592}, {12, 12, 1188, 888}},  // 144 DPI, zoom 1.0
        {2.0f, {8.25, 8.25, 100.25, 50.75}, {16.5, 16.5, 200.5, 101.5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toolkit::client_pixel_rect(view_access_tree(c.ppp, c.slot), spinner_id), c.pixels)
            << c.ppp;
    }
}

TEST(AccessGeometry, NestedTransformsApplyInnermostFirstAndRotationsGiveTheEnclosingRect) {
    AccessTree tree = view_access_tree(2.0f, {0, 0, 10, 10});
    AccessNode child;
    child.id = 7;
    child.parent = spinner_id;
    child.bounds = AccessRect{1, 1, 2, 2};
    // The child's 1..2 moves to 6..7, then the root doubles it to 12..14; scaling first would give
    // 7..9.
    tree.nodes[1].transform = toolkit::Affine{1, 0, 0, 1, 5, 5};  // moves by 5 points
    tree.nodes.push_back(child);
    EXPECT_EQ(toolkit::client_pixel_rect(tree, 7), (AccessRect{12, 12, 14, 14}));

    // Replaces the move. (x, y) goes to (-y, x), so x spans -2..-1 and y 1..2 before doubling; min
    // and max must be re-sorted.
    tree.nodes[1].transform = toolkit::Affine{0, 1, -1, 0, 0, 0};  // a quarter turn
    EXPECT_EQ(toolkit::client_pixel_rect(tree, 7), (AccessRect{-4, 2, -2, 4}));
}

TEST(AccessGeometry, UnknownBoundlessAndCyclicNodes) {
    AccessTree tree = view_access_tree(1.0f, {8, 8, 792, 592});
    EXPECT_EQ(toolkit::client_pixel_rect(tree, tree.root), std::nullopt);  // no bounds
    EXPECT_EQ(toolkit::client_pixel_rect(tree, 999), std::nullopt);        // not in the tree

    // Two nodes that name each other as parent, cut off from the root: walked once, no hang.
    AccessNode a, b;
    a.id = 1;
    a.parent = 2;
    a.bounds = AccessRect{0, 0, 1, 1};
    a.transform = toolkit::Affine{2, 0, 0, 2, 0, 0};
    b.id = 2;
    b.parent = 1;
    tree.nodes.push_back(a);
    tree.nodes.push_back(b);
    // Only the presence of a result is checked, not its coordinates.
    EXPECT_TRUE(toolkit::client_pixel_rect(tree, 1).has_value());
}

}  // namespace
