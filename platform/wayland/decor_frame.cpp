#include "wayland/decor_frame.hpp"

#include <libdecor.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "freedesktop/library_messages.hpp"

namespace wayland {

namespace {

class LibdecorFrame final : public DecorFrame {
  public:
    explicit LibdecorFrame(Events& events) : events_(events) { open_frames.push_back(this); }
    ~LibdecorFrame() override {
        if (frame_) libdecor_frame_unref(frame_);
        if (context_) libdecor_unref(context_);
        std::erase(open_frames, this);
    }

    bool open(wl_display* display, wl_surface* surface, const Start& start) {
        // libdecor loads its plugin here and the plugin sets itself up: its chatter (the GTK
        // plugin's toolkit complains of a compositor without a seat) is not the program's, whose
        // standard error carries its own error line alone. What libdecor reports as a failure
        // comes through on_error and is kept for the window's error line.
        const freedesktop::LibraryMessagesMuted muted;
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
        if (start.fullscreen) libdecor_frame_set_fullscreen(frame_, nullptr);
        return true;
    }

    void set_limits(const ToplevelLimits& limits) override {
        libdecor_frame_set_min_content_size(frame_, static_cast<int>(limits.min.width),
                                            static_cast<int>(limits.min.height));
        libdecor_frame_set_max_content_size(frame_, static_cast<int>(limits.max.width),
                                            static_cast<int>(limits.max.height));
    }

    std::string failure() const override { return failure_; }

    // libdecor reports its own failures (a protocol it needs missing, a configuration it
    // refuses) here; the frame then goes without decorations, which alone is no reason to end
    // the program. The first is kept for the window's error line.
    static void on_error(libdecor* context, libdecor_error, const char* message) {
        // A context still being made (libdecor_new may report) is the one not yet kept.
        const auto self = std::find_if(open_frames.begin(), open_frames.end(), [context](auto* f) {
            return f->context_ == context || f->context_ == nullptr;
        });
        if (self == open_frames.end() || !(*self)->failure_.empty()) return;
        (*self)->failure_ = message && *message ? message : "a failure it did not name";
    }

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

    // The frames whose contexts may report (libdecor's error callback names the context alone).
    static std::vector<LibdecorFrame*> open_frames;

    Events& events_;
    libdecor* context_ = nullptr;
    libdecor_frame* frame_ = nullptr;
    std::string failure_;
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
std::vector<LibdecorFrame*> LibdecorFrame::open_frames;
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
