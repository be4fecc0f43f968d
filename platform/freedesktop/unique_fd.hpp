#pragma once
// The owner of a file descriptor: closed exactly once, when its owner goes or is reset.
#include <unistd.h>

#include "common/owner.hpp"

namespace freedesktop {

struct CloseFd {
    static constexpr int null = -1;
    void operator()(int fd) const { ::close(fd); }
};
using UniqueFd = common::Owner<int, CloseFd>;

}  // namespace freedesktop
