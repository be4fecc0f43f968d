// Velomire's entry point: the runner's default settings, the application name and the factory.
// The command line is not read. A runner error becomes one line on standard error and status 1.
#include <memory>

#include "runner/error.hpp"
#include "runner/run.hpp"
#include "runner/settings.hpp"
#include "view/my_app.hpp"

namespace {

runner::RunResult velomire_main() {
    const runner::Settings settings;  // every default, none changed
    return runner::run("Velomire", settings,
                       [](const runner::CreationContext&) -> runner::AppResult {
                           std::unique_ptr<runner::App> app = std::make_unique<view::MyApp>();
                           return app;
                       });
}

}  // namespace

int main() {
    const runner::RunResult result = velomire_main();
    if (result) return 0;
    runner::write_error_line(result.error());
    return 1;
}
