/*
 * Wraps a Wayland surface in a libdecor frame and turns the library's C callbacks into calls on
 * Events. Opening creates the context, decorates the surface, sets the title and limits, and maps
 * the frame. After that libdecor drives the object through the static functions, with the object's
 * own address as their data pointer. A configure is answered within its callback: the request is
 * read, Events chooses a size, and that size is committed.
 */
#include "wayland/decor_frame.hpp"

#include <libdecor.h>

#include <utility>

namespace wayland {

namespace {

class LibdecorFrame final : public DecorFrame {
  public:
    explicit LibdecorFrame(Events& events) : events_(events) {}
    ~LibdecorFrame() override {
        // The frame is released before the context it was made from; either is null if open
        // stopped early.
        if (frame_) libdecor_frame_unref(frame_);
        if (context_) libdecor_unref(context_);
    }

    // On failure, whatever was already made stays in the members for the destructor to release.
    bool open(wl_display* display, wl_surface* surface, const Start& start) {
        context_ = libdecor_new(display, &context_interface);
        if (!context_) return false;
        frame_ = libdecor_decorate(context_, surface, &frame_interface, this);
        if (!frame_) return false;
        libdecor_frame_set_title(frame_, start.title.c_str());
        libdecor_frame_set_app_id(frame_, start.app_id.c_str());
        set_limits(start.limits);
        libdecor_frame_map(frame_);
        // The toplevel exists once mapped; the first commit still lies ahead.
        if (start.maximized) libdecor_frame_set_maximized(frame_);
        // The null output leaves the choice of monitor to the compositor.
        if (start.fullscreen) libdecor_frame_set_fullscreen(frame_, nullptr);
        return true;
    }

    void set_limits(const ToplevelLimits& limits) override {
        libdecor_frame_set_min_content_size(frame_, static_cast<int>(limits.min.width),
                                            static_cast<int>(limits.min.height));
        libdecor_frame_set_max_content_size(frame_, static_cast<int>(limits.max.width),
                                            static_cast<int>(limits.max.height));
    }

    // libdecor reports its own failures (a protocol it needs missing) here; the frame then goes
    // without decorations, which is no reason to end the program.
    static void on_error(libdecor*, libdecor_error, const char*) {}

    static void on_configure(libdecor_frame* frame, libdecor_configuration* configuration,
                             void* data) {
        auto& self = *static_cast<LibdecorFrame*>(data);
        Configure c;
        int width = 0, height = 0;
        // Without a size in the configuration, c keeps 0 x 0, which tells Events that the choice
        // is free.
        if (libdecor_configuration_get_content_size(configuration, frame, &width, &height)) {
            c.width = width;
            c.height = height;
        }
        libdecor_window_state state = LIBDECOR_WINDOW_STATE_NONE;
        // The state is a set of bits, so a window can be maximized and active at once; if it
        // cannot be read, all three flags stay false.
        if (libdecor_configuration_get_window_state(configuration, &state)) {
            c.maximized = (state & LIBDECOR_WINDOW_STATE_MAXIMIZED) != 0;
            c.fullscreen = (state & LIBDECOR_WINDOW_STATE_FULLSCREEN) != 0;
            c.activated = (state & LIBDECOR_WINDOW_STATE_ACTIVE) != 0;
        }
        // The size committed is the handler's answer, which may differ from the one asked for.
        const auto [w, h] = self.events_.configured(c);
        libdecor_state* taken = libdecor_state_new(w, h);
        // Passing the configuration along ties this commit to it and acknowledges it. The state
        // object serves only this call and is freed right after.
        libdecor_frame_commit(frame, taken, configuration);
        libdecor_state_free(taken);
    }
    static void on_close(libdecor_frame*, void* data) {
        static_cast<LibdecorFrame*>(data)->events_.close_requested();
    }
    static void on_commit(libdecor_frame*, void* data) {
        static_cast<LibdecorFrame*>(data)->events_.commit_requested();
    }
    static void on_dismiss_popup(libdecor_frame*, const char*, void*) {}

  private:
    static libdecor_interface context_interface;
    static libdecor_frame_interface frame_interface;

    // Held by reference and not owned, so it must outlive the frame, whose callbacks use it.
    Events& events_;
    libdecor* context_ = nullptr;
    libdecor_frame* frame_ = nullptr;
};

// Filled member by member: the reserved members stay null.
libdecor_interface make_context_interface() {
    libdecor_interface i{};
    i.error = &LibdecorFrame::on_error;
    return i;
}
libdecor_frame_interface make_frame_interface() {
    libdecor_frame_interface i{};
    i.configure = &LibdecorFrame::on_configure;
    i.close = &LibdecorFrame::on_close;
    i.commit = &LibdecorFrame::on_commit;
    i.dismiss_popup = &LibdecorFrame::on_dismiss_popup;
    return i;
}
// libdecor keeps pointers to these two tables instead of copying them, so they need static
// storage.
libdecor_interface LibdecorFrame::context_interface = make_context_interface();
libdecor_frame_interface LibdecorFrame::frame_interface = make_frame_interface();

}  // namespace

std::unique_ptr<DecorFrame> DecorFrame::create(wl_display* display, wl_surface* surface,
                                               const Start& start, Events& events) {
    // The object lives on the heap because libdecor holds its address; handing the unique_ptr to
    // the caller does not move it.
    auto frame = std::make_unique<LibdecorFrame>(events);
    if (!frame->open(display, surface, start)) return nullptr;
    return frame;
}

}  // namespace wayland
