/*
 * Fills the atom members from one XInternAtoms call, using two parallel tables: the names to ask
 * for and the members that receive the answers.
 */
#include "x11/atoms.hpp"

#include <iterator>

namespace x11 {

bool Atoms::intern(Display* display) {
    const char* names[] = {
        "WM_PROTOCOLS",
        "WM_DELETE_WINDOW",
        "WM_STATE",
        "_NET_WM_NAME",
        "UTF8_STRING",
        "_NET_WM_ICON",
        "_NET_WM_PID",
        "_NET_WM_STATE",
        "_NET_WM_STATE_MAXIMIZED_VERT",
        "_NET_WM_STATE_MAXIMIZED_HORZ",
        "_NET_WM_STATE_FULLSCREEN",
        "_NET_WM_STATE_HIDDEN",
        "_NET_WM_STATE_ABOVE",
        "_NET_WM_STATE_BELOW",
        "_NET_WM_STATE_SKIP_TASKBAR",
        "_NET_WM_USER_TIME",
        "_MOTIF_WM_HINTS",
        // Window managers that theme title bars read the wanted variant ("dark", "light") here.
        "_GTK_THEME_VARIANT",
        "RESOURCE_MANAGER",
        "AT_SPI_BUS",
    };
    // Slot i receives the atom of name i, so a new atom goes at the same position in both tables.
    Atom* slots[] = {
        &wm_protocols,
        &wm_delete_window,
        &wm_state,
        &net_wm_name,
        &utf8_string,
        &net_wm_icon,
        &net_wm_pid,
        &net_wm_state,
        &net_wm_state_maximized_vert,
        &net_wm_state_maximized_horz,
        &net_wm_state_fullscreen,
        &net_wm_state_hidden,
        &net_wm_state_above,
        &net_wm_state_below,
        &net_wm_state_skip_taskbar,
        &net_wm_user_time,
        &motif_wm_hints,
        &gtk_theme_variant,
        &resource_manager,
        &at_spi_bus,
    };
    // This catches a missing entry, but not two entries in a different order.
    static_assert(std::size(names) == std::size(slots));
    // The answers land in a local array first, so a failed call leaves the members as they were.
    Atom atoms[std::size(names)] = {};
    // False for only_if_exists makes the server create names it does not know yet, so success
    // leaves no member None.
    if (!XInternAtoms(display, const_cast<char**>(names), static_cast<int>(std::size(names)), False,
                      atoms))
        return false;
    for (std::size_t i = 0; i < std::size(names); ++i)
        *slots[i] = atoms[i];
    return true;
}

}  // namespace x11
