# Sourced by scripts/test and scripts/run: installs the Debian 12 packages the build and the tests
# need, only those missing, so a second run costs nothing.

# Native build and tests, the cross build, Wine with a virtual display, screenshots.
VELOMIRE_PACKAGES=(
    build-essential cmake googletest libbenchmark-dev
    libegl-dev libgl1-mesa-dev libgles-dev libstb-dev
    libx11-dev libxrandr-dev libxkbcommon-dev libxkbcommon-x11-dev libdbus-1-dev
    g++-mingw-w64-x86-64
    wine wine64  # with their Recommends: the GL path needs libgl1-mesa-dri, libxrandr2, ...
    xvfb xdotool x11-utils x11-apps imagemagick valgrind
    clang libclang-rt-14-dev  # the fuzz targets (libFuzzer)
)
# Only the window manager and its remote control; their Recommends would pull in a desktop.
VELOMIRE_PACKAGES_NO_RECOMMENDS=(openbox wmctrl)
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
    local missing missing_nr sudo=
    missing=$(_velomire_missing "${VELOMIRE_PACKAGES[@]}")
    missing_nr=$(_velomire_missing "${VELOMIRE_PACKAGES_NO_RECOMMENDS[@]}")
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
