#include "runner/runner.hpp"

#include <chrono>
#include <utility>

#include "runner/error_catalogue.hpp"
#include "runner/limits.hpp"
#include "runner/window_attributes.hpp"
#include "toolkit/tessellator.hpp"

namespace runner {

namespace {
// Bounds the frame rate while minimised, where presenting does not wait for anything.
constexpr std::chrono::milliseconds minimized_pause{10};

// A zero size (minimised, or not yet mapped) has nothing to draw into.
bool has_area(PixelSize size) {
    return size.width > 0 && size.height > 0;
}
}  // namespace

Runner::Runner(WindowLayer& layer, std::string_view app_name, const Settings& settings,
               AppFactory factory, RunnerServices services)
    : layer_(layer),
      attributes_(window_attributes(app_name, settings)),
      dithering_(settings.rendering.dithering),
      visible_(settings.window.visible.value_or(true)),
      icon_image_(settings.window.icon),
      factory_(std::move(factory)),
      services_(services) {}

Runner::~Runner() {
    loop_exiting();
}

void Runner::fail(Error error) {
    if (result_) result_ = common::Unexpected{std::move(error)};
    exit_ = true;
}

void Runner::repaint_now() {
    repaint_.request(layer_.now());
}

void Runner::on_repaint(void* user, const toolkit::RepaintRequest& request) {
    auto* self = static_cast<Runner*>(user);
    // On the loop's own thread (the spinner's request, every frame) the request is taken at once:
    // a trip through the layer would only wake the loop that is already awake. Any other thread
    // touches only the layer, which is fixed for the runner's life.
    if (std::this_thread::get_id() == self->loop_thread_) return self->repaint_requested(request);
    self->layer_.post_repaint(request);
}

// Set-up, inside the loop's first resume notice. Any failure ends the loop before the window is
// ever shown, because only a drawn frame shows it.
void Runner::resumed() {
    if (started_) return;
    started_ = true;
    loop_thread_ = std::this_thread::get_id();

    ctx_ = std::make_unique<toolkit::Context>();

    auto window = layer_.create_window(attributes_, *this);
    if (!window) return fail(std::move(window.error()));
    window_ = std::move(*window);
    gl_ = window_->gl_context();
    handles_ = window_->native_handles();

    auto painter = services_.painter(gl_, dithering_);
    if (!painter) return fail(errors::painter_failed(std::move(painter.error())));
    painter_ = std::move(*painter);

    clock_start_ = layer_.now();
    close_flag_ = false;
    first_frame_ = true;
    if (icon_image_) {
        icon_ = IconStep(icon_images_of(*icon_image_));
        icon_image_.reset();
    } else {
        icon_ = IconStep(services_.icon ? services_.icon() : nullptr);
    }

    ctx_->set_repaint_callback(&Runner::on_repaint, this);
    window_->attach_access_bridge();

    AppFactory factory = std::move(factory_);
    factory_ = nullptr;
    auto app = factory(CreationContext{*ctx_, gl_, handles_});
    if (!app) return fail(errors::application_failed(std::move(app.error())));
    app_ = std::move(*app);
    frame_.emplace(gl_, handles_);

    draw_frame();
}

void Runner::draw_frame() {
    if (!window_ || !painter_ || !app_ || exit_) return;
    // Showing the window sends messages (size, focus) that may ask for a frame while one is being
    // drawn; they get the next one instead.
    if (in_frame_) return repaint_now();
    in_frame_ = true;
    const Clock::time_point frame_start = layer_.now();

    const PixelSize size = gather_window_input();
    icon_.run(*window_);
    const toolkit::FullOutput output = build_frame();
    window_->update_access_tree(output.platform_output.access_tree);
    auto regions = paint(output, size);
    if (!regions) {
        in_frame_ = false;
        return fail(std::move(regions.error()));
    }
    show_once_painted();
    auto presented = present(frame_start, has_area(size), regions->present);
    in_frame_ = false;
    if (!presented) return fail(std::move(presented.error()));
    after_present();
}

// What the window says of itself, as this frame's input; returns the client size.
PixelSize Runner::gather_window_input() {
    const WindowInfo info = window_->info();
    // In pixels: the toolkit converts to points once it has applied a pending zoom.
    if (has_area(info.client_size)) {
        input_.screen_size = toolkit::ScreenSize{info.client_size.width, info.client_size.height};
    } else {
        input_.screen_size.reset();
    }
    input_.scale_factor = info.scale_factor;
    input_.system_theme = info.system_theme;
    input_.focused = info.focused;
    return info.client_size;
}

// Runs the application through the toolkit's frame with the input gathered so far.
toolkit::FullOutput Runner::build_frame() {
    input_.time = std::chrono::duration<double>(layer_.now() - clock_start_).count();

    app_->raw_input_hook(*ctx_, input_);
    toolkit::FullOutput output = ctx_->run(input_, [this](toolkit::Context& ctx) {
        // Asked with the style this frame is built with, so a theme switch clears in the new
        // palette.
        ctx.set_clear_color(app_->clear_color(ctx.style()));
        app_->update(ctx, *frame_);
    });

    if (input_.close_requested) close_flag_ = true;
    // Whatever arrives from here on belongs to the next frame.
    input_.clear_frame_input();
    return output;
}

// Paints the frame's meshes into the back buffer; returns what differs from the last presented
// frame.
common::Result<FrameRegions, Error> Runner::paint(const toolkit::FullOutput& output,
                                                  PixelSize size) {
    toolkit::tessellate(*output.shapes, output.pixels_per_point, meshes_);

    if (auto current = window_->make_current(); !current)
        return common::Unexpected{errors::no_current_context(current.error())};
    FrameRegions regions{toolkit::PixelRect::everything(), toolkit::PixelRect::everything()};
    if (has_area(size)) {
        regions = damage_.next(output.damage, size, window_->buffer_age());
    } else {
        damage_.invalidate();  // nothing is drawn, so the next frame starts a new picture
    }
    painter_->paint(output.clear_color, meshes_, size, regions.redraw);
    return regions;
}

void Runner::show_once_painted() {
    if (!first_frame_) return;
    // Shown before presenting, so the window never appears unpainted; a window asked to stay
    // hidden is drawn all the same, so it has a picture whenever it is shown.
    first_frame_ = false;
    if (visible_) window_->show_and_activate();
}

// Presents the frame (only the changed region where something was drawn) and tells the pacer
// how long that took.
common::Result<void, Error> Runner::present(Clock::time_point frame_start, bool drawn,
                                            const toolkit::PixelRect& changed) {
    const Clock::time_point present_start = layer_.now();
    auto presented = drawn ? window_->present_changed(changed) : window_->present();
    pacer_.presented(frame_start, present_start, layer_.now(),
                     limits::refresh_period(window_->refresh_rate()));
    ++frames_drawn_;
    return presented;
}

void Runner::after_present() {
    if (window_->info().minimized) layer_.sleep(minimized_pause);

    if (close_flag_) exit_ = true;
}

void Runner::redraw_requested() {
    draw_frame();
}

void Runner::resized(PixelSize size) {
    if (!window_) return;
    if (!has_area(size)) {
        // Minimised (a zero size): nothing drawn now could be seen, and the size coming back
        // draws a frame at once, so a frame asked for only to go on animating is not drawn. Input
        // still gets its frame.
        if (!input_waiting()) repaint_.clear();
        return;
    }
    draw_frame();
}

// Whether anything has arrived that the next frame must hand to the application.
bool Runner::input_waiting() const {
    return input_.close_requested || !input_.events.empty() || !input_.dropped_files.empty();
}

void Runner::close_requested() {
    if (close_flag_) {
        exit_ = true;
        return;
    }
    // The next frame carries the close request; it sets the close flag.
    input_.close_requested = true;
    repaint_now();
}

void Runner::destroyed() {
    exit_ = true;
}

// Input for the next frame, which is then due at once.
void Runner::add_event(const toolkit::Event& event) {
    if (input_.events.size() < limits::max_frame_events) input_.events.push_back(event);
    repaint_now();
}

void Runner::key(const toolkit::KeyEvent& key) {
    toolkit::Event e;
    e.kind = toolkit::Event::Kind::key;
    e.key = key;
    add_event(e);
}

void Runner::pointer_moved(std::optional<PixelPosition> position) {
    // In pixels, like the size: the toolkit turns both into points at the zoom in force.
    input_.pointer.reset();
    if (position)
        input_.pointer =
            toolkit::Vec2{static_cast<float>(position->x), static_cast<float>(position->y)};
}

void Runner::files_dropped(std::vector<std::string> paths) {
    for (std::string& p : paths)
        input_.dropped_files.push_back(std::move(p));
    repaint_now();
}

void Runner::window_info_changed() {
    repaint_now();
}

void Runner::access_tree_requested() {
    if (!ctx_) return;
    ctx_->enable_accessibility();
    draw_frame();  // not the next regular frame: the client is waiting for the tree
}

void Runner::access_action_requested(const toolkit::AccessActionRequest& request) {
    toolkit::Event e;
    e.kind = toolkit::Event::Kind::access_action;
    e.access_action = request;
    add_event(e);
}

void Runner::repaint_requested(const toolkit::RepaintRequest& request) {
    if (exit_) return;
    repaint_.request(request, frames_drawn_, layer_.now());
}

// A clock that went backwards would put every instant taken from it far off: the pending repaint
// (a stalled spinner) and the animation's time (a jump). Both move with it instead.
void Runner::follow_clock(Clock::time_point now) {
    if (now < clock_seen_) {
        repaint_.shift(now - clock_seen_);
        clock_start_ += now - clock_seen_;
    }
    clock_seen_ = now;
}

std::optional<Clock::time_point> Runner::about_to_wait() {
    if (exit_ || !window_) return std::nullopt;
    const Clock::time_point now = layer_.now();
    follow_clock(now);
    // Where presents do not wait, a due frame waits for the next refresh deadline here, in the
    // loop's own wait, so input still wakes the loop at once.
    const std::optional<Clock::time_point> hold = pacer_.not_before(now);
    if ((!hold || *hold <= now) && repaint_.take_due(now)) {
        window_->request_paint();
        return now;  // do not sleep: the paint message is on its way
    }
    const std::optional<Clock::time_point>& pending = repaint_.pending();
    if (!pending || !hold) return pending;
    return *pending > *hold ? *pending : *hold;
}

// Teardown, in this order: exit hook with the context, the painter's GL objects, the application,
// the toolkit state, then the window with its surface and context.
void Runner::loop_exiting() {
    if (torn_down_) return;
    torn_down_ = true;
    exit_ = true;
    if (app_) app_->on_exit(&gl_);
    if (painter_) {
        if (window_ && window_->make_current()) painter_->destroy();
        painter_.reset();
    }
    frame_.reset();
    app_.reset();
    ctx_.reset();
    window_.reset();
}

}  // namespace runner
