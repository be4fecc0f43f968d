#pragma once
// The program's application object. It holds nothing; every hook but the per-frame callback keeps
// the runner's default.
#include "runner/app.hpp"

namespace view {

class MyApp final : public runner::App {
  public:
    void update(toolkit::Context& ctx, runner::AppFrame& frame) override;
};

}  // namespace view
