# Sourced by scripts/test, scripts/run and scripts/package: installs the Debian 12 packages a task
# needs, only those missing, so a second run costs nothing. Packages come in groups:
#   build     the native Linux program (compiler, CMake, the X11/EGL/xkbcommon/sd-bus headers)
#   run       what the program needs at run time beyond the libraries the build pulls in
#   display   a virtual display for a headless run (Xvfb, openbox, screenshots)
#   windows   the MinGW-w64 cross build and Wine
#   tests     everything else the test tiers and the packages use (plus tests/e2e/*/PACKAGES)
# velomire_install_deps GROUP... installs those groups; with no group, all of them.
VELOMIRE_PACKAGES_BUILD=(
    build-essential cmake pkg-config libstb-dev
    libx11-dev libx11-xcb-dev libxcb-shm0-dev libxrandr-dev libegl-dev libgl-dev
    libxkbcommon-dev libxkbcommon-x11-dev libsystemd-dev
    libwayland-dev wayland-protocols libdecor-0-dev  # the Wayland layer, where found
)
# Mesa's drivers, software rendering included, for a machine without a GPU driver of its own.
VELOMIRE_PACKAGES_RUN=(libgl1-mesa-dri)
VELOMIRE_PACKAGES_DISPLAY=(xvfb xdotool x11-utils imagemagick dbus-bin)
VELOMIRE_PACKAGES_DISPLAY_NO_RECOMMENDS=(openbox wmctrl)
VELOMIRE_PACKAGES_WINDOWS=(
    cmake make libstb-dev g++-mingw-w64-x86-64
    wine wine64  # with their Recommends: the GL path needs libgl1-mesa-dri, libxrandr2, ...
)
# The test tiers, benchmarks and packages.
VELOMIRE_PACKAGES=(
    googletest libbenchmark-dev libgl1-mesa-dev libgles-dev libdbus-1-dev
    x11-apps valgrind
    nsis lintian desktop-file-utils appstream icoutils
    python3  # the portable zip is written by a script, and some packaging tests are scripts
    debootstrap  # the .deb installed in a minimal Debian 12
    clang libclang-rt-14-dev  # the fuzz targets (libFuzzer)
)
# Test packages installed without their Recommends, which would pull in a desktop.
VELOMIRE_PACKAGES_NO_RECOMMENDS=(
    devscripts diffoscope-minimal  # the packages' hardening (hardening-check) and reproducibility
)
# A test tier that needs more lists it, one package a line, in a PACKAGES file beside its tests.
for _velomire_list in "$(dirname "${BASH_SOURCE[0]}")"/../tests/e2e/*/PACKAGES; do
    [ -f "$_velomire_list" ] || continue
    while read -r _velomire_pkg _; do
        case "$_velomire_pkg" in '' | '#'*) continue ;; esac
        VELOMIRE_PACKAGES_NO_RECOMMENDS+=("$_velomire_pkg")
    done <"$_velomire_list"
done
unset _velomire_list _velomire_pkg

_velomire_missing() {
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$' ||
            echo "$pkg"
    done
}

velomire_install_deps() {
    local groups=("$@") group want=() want_nr=() missing missing_nr sudo=
    [ ${#groups[@]} -eq 0 ] && groups=(build run display windows tests)
    for group in "${groups[@]}"; do
        case "$group" in
        build) want+=("${VELOMIRE_PACKAGES_BUILD[@]}") ;;
        run) want+=("${VELOMIRE_PACKAGES_RUN[@]}") ;;
        display)
            want+=("${VELOMIRE_PACKAGES_DISPLAY[@]}")
            want_nr+=("${VELOMIRE_PACKAGES_DISPLAY_NO_RECOMMENDS[@]}")
            ;;
        windows) want+=("${VELOMIRE_PACKAGES_WINDOWS[@]}") ;;
        tests)
            want+=("${VELOMIRE_PACKAGES[@]}")
            want_nr+=("${VELOMIRE_PACKAGES_NO_RECOMMENDS[@]}")
            ;;
        *)
            echo "unknown package group: $group" >&2
            return 1
            ;;
        esac
    done
    missing=$(_velomire_missing "${want[@]}")
    missing_nr=$(_velomire_missing "${want_nr[@]}")
    [ -z "$missing$missing_nr" ] && return 0
    if [ "$(id -u)" != 0 ]; then
        command -v sudo >/dev/null || {
            echo "missing packages:" $missing $missing_nr "(run as root to install them)" >&2
            return 1
        }
        sudo=sudo
    fi
    echo "installing:" $missing $missing_nr
    local apt=($sudo env DEBIAN_FRONTEND=noninteractive apt-get)
    "${apt[@]}" update -qq || return 1
    if [ -n "$missing" ]; then
        # shellcheck disable=SC2086  # one package per word
        "${apt[@]}" install -y -qq $missing >/dev/null || return 1
    fi
    if [ -n "$missing_nr" ]; then
        # shellcheck disable=SC2086
        "${apt[@]}" install -y -qq --no-install-recommends $missing_nr >/dev/null || return 1
    fi
}
