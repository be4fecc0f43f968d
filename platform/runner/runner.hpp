#pragma once
// The runner's frame rules, platform-neutral: set-up, when frames are drawn, what one frame does
// and in which order, closing and teardown. A platform's event loop drives it as its EventHandler.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "runner/app.hpp"
#include "runner/app_frame.hpp"
#include "runner/damage_history.hpp"
#include "runner/frame_pacer.hpp"
#include "runner/icon_step.hpp"
#include "runner/repaint_schedule.hpp"
#include "runner/run.hpp"
#include "runner/surface_painter.hpp"
#include "runner/window_layer.hpp"
#include "toolkit/context.hpp"
#include "toolkit/mesh.hpp"

namespace runner {

// What the runner builds on besides the window layer; tests replace them.
struct RunnerServices {
    PainterFactory painter = &create_gl_painter;
    IconImagesFactory icon = &default_icon_images;
};

class Runner final : public EventHandler {
  public:
    Runner(WindowLayer& layer, std::string_view app_name, const Settings& settings,
           AppFactory factory, RunnerServices services = {});
    ~Runner() override;
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // EventHandler
    void resumed() override;
    void redraw_requested() override;
    void resized(PixelSize size) override;
    void close_requested() override;
    void destroyed() override;
    void key(const toolkit::KeyEvent& key) override;
    void pointer_moved(std::optional<PixelPosition> position) override;
    void files_dropped(std::vector<std::string> paths) override;
    void window_info_changed() override;
    void access_tree_requested() override;
    void access_action_requested(const toolkit::AccessActionRequest& request) override;
    void repaint_requested(const toolkit::RepaintRequest& request) override;
    std::optional<Clock::time_point> about_to_wait() override;
    bool exit_requested() const override { return exit_; }
    void loop_exiting() override;

    // The run operation's result, once the loop has ended.
    const RunResult& result() const { return result_; }
    IconState icon_state() const { return icon_.state(); }
    std::uint64_t frames_drawn() const { return frames_drawn_; }
    bool close_flag() const { return close_flag_; }
    bool pacing() const { return pacer_.pacing(); }

  private:
    static void on_repaint(void* user, const toolkit::RepaintRequest& request);
    // One frame, in this order: the window's state as input, the icon, the toolkit frame, the
    // access tree, paint, show (first frame), present, then the rules that follow a present.
    void draw_frame();
    PixelSize gather_window_input();
    toolkit::FullOutput build_frame();
    common::Result<FrameRegions, Error> paint(const toolkit::FullOutput& output, PixelSize size);
    void show_once_painted();
    common::Result<void, Error> present(Clock::time_point frame_start, bool drawn,
                                        const toolkit::PixelRect& changed);
    void after_present();
    void fail(Error error);
    void repaint_now();
    bool input_waiting() const;
    void add_event(const toolkit::Event& event);
    void follow_clock(Clock::time_point now);

    WindowLayer& layer_;
    WindowAttributes attributes_;
    bool dithering_ = true;
    bool visible_ = true;
    std::optional<IconImage> icon_image_;  // the settings' icon, until set-up takes it
    AppFactory factory_;
    RunnerServices services_;

    std::unique_ptr<toolkit::Context> ctx_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SurfacePainter> painter_;
    std::unique_ptr<App> app_;
    GlContext gl_;
    NativeHandles handles_;
    std::optional<AppFrame> frame_;

    toolkit::RawInput input_;  // reused every frame so that a frame allocates nothing
    RepaintSchedule repaint_;
    FramePacer pacer_;
    Clock::time_point clock_seen_{};  // the loop's clock when last read, to see it go backwards
    DamageHistory damage_;
    toolkit::Meshes meshes_;       // the frame's triangles, reused
    std::thread::id loop_thread_;  // where the runner was set up: the event loop's thread
    IconStep icon_;
    Clock::time_point clock_start_{};
    std::uint64_t frames_drawn_ = 0;

    bool started_ = false;
    bool in_frame_ = false;
    bool first_frame_ = false;
    bool close_flag_ = false;
    bool exit_ = false;
    bool torn_down_ = false;
    RunResult result_;
};

}  // namespace runner
