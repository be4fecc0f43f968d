/*
 * Nests a spinner in a centred, justified layout inside a central panel; each callback draws into
 * the Ui it is handed.
 */
#include "view/spinner_view.hpp"

#include "toolkit/central_panel.hpp"
#include "toolkit/spinner.hpp"

namespace view {

void show(toolkit::Context& ctx) {
    toolkit::CentralPanel().show(ctx, [](toolkit::Ui& ui) {
        ui.with_layout(
            toolkit::Layout::centered_and_justified(toolkit::Direction::top_down),
            [](toolkit::Ui& region) { toolkit::Spinner().size(spinner_size).show(region); });
    });
}

}  // namespace view
