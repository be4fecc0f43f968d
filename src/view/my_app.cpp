#include "view/my_app.hpp"

#include "view/spinner_view.hpp"

void MyApp::update(toolkit::Context& ctx, runner::AppFrame& /*frame*/) {
    view::show(ctx);
}
