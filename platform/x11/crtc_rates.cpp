/*
 * Reads the active CRTCs' places and refresh rates through RandR and recognises the events that
 * announce a change. The event base returned by select_crtc_changes is what crtc_change needs, as
 * RandR numbers its events from it; a base of -1 makes crtc_change answer false.
 */
#include "x11/crtc_rates.hpp"

#include <X11/extensions/Xrandr.h>

#include "runner/limits.hpp"

namespace x11 {

namespace {

// RandR's event base if the server has version 1.2 or later (CRTCs and modes), else -1.
int randr_event_base(Display* display) {
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    // The order matters: the version is asked for only once the extension is known to exist.
    // Version 1.1 gives -1, while 1.2 and 2.0 pass.
    if (!XRRQueryExtension(display, &event_base, &error_base) ||
        !XRRQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 2))
        return -1;
    return event_base;
}

}  // namespace

int select_crtc_changes(Display* display, ::Window root) {
    const int base = randr_event_base(display);
    if (base >= 0) XRRSelectInput(display, root, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask);
    return base;
}

bool crtc_change(int event_base, XEvent& event) {
    if (event_base < 0) return false;
    if (event.type == event_base + RRScreenChangeNotify) {
        // Xlib keeps its own copy of the screen size, which stays at the old value until it is
        // handed this event.
        XRRUpdateConfiguration(&event);
        return true;
    }
    // RRNotify covers several kinds of notice; of these, select_crtc_changes asks only for CRTC
    // changes.
    return event.type == event_base + RRNotify;
}

std::vector<CrtcRate> read_crtc_rates(Display* display, ::Window root) {
    std::vector<CrtcRate> rates;
    if (randr_event_base(display) < 0) return rates;
    // The configuration the server has now, without making it probe the outputs.
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (!resources) return rates;
    const int crtcs = resources->ncrtc < 0 ? 0 : resources->ncrtc;
    // The limit counts the entries kept, so idle CRTCs do not use it up.
    for (int i = 0; i < crtcs && rates.size() < runner::limits::max_list_entries; ++i) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
        if (!crtc) continue;
        if (crtc->mode != None && crtc->width > 0 && crtc->height > 0) {
            CrtcRate rate{crtc->x, crtc->y, crtc->width, crtc->height, std::nullopt};
            // The CRTC names its mode only by id, and the timings are in the shared list. Without
            // a match the rate stays unset, but the CRTC is still kept for its place.
            for (int m = 0; m < resources->nmode; ++m) {
                const XRRModeInfo& mode = resources->modes[m];
                if (mode.id != crtc->mode) continue;
                rate.hz = mode_refresh_rate(mode.dotClock, mode.hTotal, mode.vTotal,
                                            (mode.modeFlags & RR_DoubleScan) != 0,
                                            (mode.modeFlags & RR_Interlace) != 0);
                break;
            }
            rates.push_back(rate);
        }
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
    return rates;
}

}  // namespace x11
