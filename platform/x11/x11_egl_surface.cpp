// OpenGL through EGL on the X11 platform: the first choice, as it is the interface Mesa and the
// other current drivers serve best. Where the server does not render for its clients directly,
// EGL's swaps send whole frames through the connection; frames are then presented through
// ImagePresent, which sends only what changed.
#include <X11/Xutil.h>

#include <memory>
#include <string>
#include <utility>

#include "egl/egl_core.hpp"
#include "egl/egl_linked_api.hpp"
#include "x11/image_present.hpp"
#include "x11/x11_gl_surface.hpp"
#include "x11/x_resources.hpp"

namespace x11 {

namespace {

struct ConfigVisual {
    Visual* visual = nullptr;  // null when the configuration names none the server knows
    int depth = 0;
};

ConfigVisual visual_of(Display* x_display, const egl::Core& core, egl::Config config) {
    const egl::Int visual_id = core.attribute(config, egl::native_visual_id);
    if (visual_id == 0) return {};
    XVisualInfo wanted{};
    wanted.visualid = static_cast<VisualID>(visual_id);
    int n = 0;
    const XMemory<XVisualInfo> info(XGetVisualInfo(x_display, VisualIDMask, &wanted, &n));
    if (!info || n <= 0) return {};
    return {info->visual, info->depth};
}

void* load_gl(const char* name, void* user) {
    return static_cast<const egl::Core*>(user)->proc_address(name);
}

class EglSurface final : public GlSurface {
  public:
    common::Result<void, runner::Error> choose(Display* x_display, const runner::GlRequest& request,
                                               bool renders_directly) {
        x_display_ = x_display;
        swap_interval_ = request.vsync ? 1 : 0;
        // The off-screen picture has colour alone.
        own_present_ = request.multisampling == 0 && request.depth_bits == 0 &&
                       request.stencil_bits == 0 && !renders_directly;
        // Only a configuration whose visual is an ordinary opaque one will do: a 32-bit visual
        // would make the window see-through under a compositor.
        const auto opaque_visual = [this, x_display](egl::Config config) {
            return visual_of(x_display, core_, config).depth == 24;
        };
        const egl::Platform x11{egl::platform_x11, "EGL_EXT_platform_x11", "EGL_KHR_platform_x11"};
        if (auto chosen = core_.choose(&x11, x_display, request, opaque_visual); !chosen)
            return chosen;
        const ConfigVisual visual = visual_of(x_display, core_, core_.config());
        visual_ = visual.visual;
        depth_ = visual.depth;
        return {};
    }

    bool presents_part() const override { return own_present_ || core_.swaps_with_damage(); }
    Visual* visual() const override { return visual_; }
    int depth() const override { return depth_; }

    common::Result<void, runner::Error> attach(::Window window, runner::PixelSize size) override {
        if (auto attached = core_.attach(&window, window, swap_interval_); !attached)
            return attached;
        size_ = size;
        if (own_present_) {
            image_ = ImagePresent::create(x_display_, window, visual_, depth_, {&load_gl, &core_});
            if (image_ && !image_->bind(size_)) image_.reset();
        }
        return {};
    }

    common::Result<void, std::string> make_current() override {
        if (auto current = core_.make_current(); !current) return current;
        // Frames go to the off-screen picture; where it cannot be made, to EGL's surface from now
        // on.
        if (image_ && !image_->bind(size_)) image_.reset();
        return {};
    }

    int buffer_age() override {
        return image_ ? image_->buffer_age() : core_.partial_frames().buffer_age();
    }

    void window_resized(runner::PixelSize size) override { size_ = size; }

    void window_exposed(const toolkit::PixelRect& rect) override {
        if (image_) image_->lost(rect);
    }

    void window_mapped(bool mapped) override {
        if (!image_) return;
        if (mapped) {
            image_->mapped();
        } else {
            image_->unmapped();
        }
    }

    common::Result<Swap, std::string> swap_buffers(const toolkit::PixelRect& changed,
                                                   runner::PixelSize surface) override {
        if (image_) {
            const ImagePresent::Outcome outcome = image_->present(changed, surface);
            if (outcome == ImagePresent::Outcome::failed) {
                // No memory for the copy: EGL's own present from the next frame on, drawn whole.
                // This frame is in the off-screen picture, which goes with it.
                image_->unbind();
                image_.reset();
            }
            return outcome == ImagePresent::Outcome::presented ? Swap::presented : Swap::later;
        }
        if (auto swapped = core_.partial_frames().swap(changed, surface); !swapped)
            return common::Unexpected{std::move(swapped.error())};
        return Swap::presented;
    }

    void* proc_address(const char* name) const override { return core_.proc_address(name); }

    const char* interface_name() const override { return "EGL"; }

  private:
    Display* x_display_ = nullptr;
    egl::Core core_{egl::linked_api()};
    egl::Int swap_interval_ = 1;  // 0 where the rendering settings turn vertical sync off
    Visual* visual_ = nullptr;
    int depth_ = 0;
    // Frames are presented through an ImagePresent where the server renders nothing directly.
    bool own_present_ = false;
    runner::PixelSize size_;
    // Null: EGL presents. Made with the context current, and freed before the core, while it still
    // is.
    std::unique_ptr<ImagePresent> image_;
};

}  // namespace

GlConfigResult choose_egl_config(Display* display, const runner::GlRequest& request,
                                 bool renders_directly) {
    auto surface = std::make_unique<EglSurface>();
    if (auto chosen = surface->choose(display, request, renders_directly); !chosen)
        return common::Unexpected{std::move(chosen.error())};
    return GlConfigResult{std::unique_ptr<GlSurface>(std::move(surface))};
}

}  // namespace x11
