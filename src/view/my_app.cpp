/*
 * Draws each frame by passing its context to the view's show.
 */
#include "view/my_app.hpp"

#include "view/spinner_view.hpp"

namespace view {

void MyApp::update(toolkit::Context& ctx, runner::AppFrame& /*frame*/) {
    show(ctx);
}

}  // namespace view
