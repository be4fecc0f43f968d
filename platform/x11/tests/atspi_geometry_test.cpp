#include "x11/atspi_geometry.hpp"

#include <gtest/gtest.h>

namespace {

using toolkit::AccessNode;
using toolkit::AccessRect;
using toolkit::AccessTree;
using x11::CoordType;
using x11::PixelRect;

constexpr toolkit::NodeId spinner_id = 42;

// The view's tree: the root scales by pixels-per-point, the spinner holds its slot in points.
AccessTree view_tree(double ppp, AccessRect slot) {
    AccessTree tree;
    tree.root = toolkit::root_node_id;
    tree.focus = tree.root;
    AccessNode root;
    root.id = tree.root;
    root.parent = tree.root;
    root.role = toolkit::Role::window;
    root.transform = toolkit::Affine{ppp, 0, 0, ppp, 0, 0};
    AccessNode spinner;
    spinner.id = spinner_id;
    spinner.parent = tree.root;
    spinner.role = toolkit::Role::progress_indicator;
    spinner.bounds = slot;
    tree.nodes = {root, spinner};
    return tree;
}

// The rectangle itself is the toolkit's rule; AT-SPI adds whole pixels and its coordinate types.
TEST(AtspiGeometry, CornersRoundedToWholePixels) {
    struct Case {
        double ppp;
        AccessRect slot;
        PixelRect pixels;
    };
    const Case cases[] = {
        {1.5, {8, 8, 792, 592}, {12, 12, 1176, 876}},
        {1.1, {8, 8, 719.27, 537.45}, {9, 9, 782, 582}},
        {2.0, {8.25, 8.25, 100.25, 50.75}, {17, 17, 184, 85}},  // corners rounded, not sizes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(x11::client_rect_of(view_tree(c.ppp, c.slot), spinner_id), c.pixels) << c.ppp;
    }
    EXPECT_EQ(x11::client_rect_of(view_tree(1.0, {8, 8, 792, 592}), 999), PixelRect{});
}

TEST(AtspiGeometry, CoordinateTypes) {
    const PixelRect client{12, 12, 1176, 876};
    EXPECT_EQ(x11::in_coords(client, CoordType::screen, 100, 50), (PixelRect{112, 62, 1176, 876}));
    EXPECT_EQ(x11::in_coords(client, CoordType::window, 100, 50), client);
    EXPECT_EQ(x11::in_coords(client, CoordType::parent, 100, 50), client);
}

}  // namespace
