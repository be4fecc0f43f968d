#include "common/owner.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace common {
namespace {

// Records what it closes, in order, with the context it carries.
struct Recorder {
    std::vector<int>* closed = nullptr;
    int context = 0;
    void operator()(int handle) const { closed->push_back(handle * 100 + context); }
};
using Owned = Owner<int, Recorder>;

struct FdLike {
    static constexpr int null = -1;
    std::vector<int>* closed = nullptr;
    void operator()(int fd) const { closed->push_back(fd); }
};

TEST(Owner, ClosesEachHandleOnceWithItsOwnCloser) {
    std::vector<int> closed;
    {
        Owned a(1, {&closed, 7});
        Owned b(std::move(a));  // moved: only b closes, with a's context
        EXPECT_FALSE(a);
        EXPECT_EQ(b.get(), 1);
        Owned c(2, {&closed, 8});
        c = std::move(b);  // c's own handle goes first, with its own context
        EXPECT_EQ(closed, (std::vector<int>{208}));
        Owned& same = c;
        c = std::move(same);  // self-assignment keeps it
        EXPECT_EQ(c.get(), 1);
        c.reset(3);  // the same closer for the new handle
        EXPECT_EQ(closed, (std::vector<int>{208, 107}));
        Owned d(4, {&closed, 9});
        EXPECT_EQ(d.release(), 4);  // given up, never closed
    }
    EXPECT_EQ(closed, (std::vector<int>{208, 107, 307}));
}

TEST(Owner, NullIsTheClosersWhereItNamesOne) {
    std::vector<int> closed;
    {
        Owner<int, FdLike> none;
        EXPECT_EQ(none.get(), -1);
        EXPECT_FALSE(none);
        Owner<int, FdLike> zero(0, {&closed});  // descriptor 0 is a real one
        EXPECT_TRUE(zero);
    }
    EXPECT_EQ(closed, (std::vector<int>{0}));
}

}  // namespace
}  // namespace common
