#!/bin/bash
# Installs the packages a task needs on Debian 12 or 13, only those missing, so a second run costs
# nothing. Sourced by scripts/test, scripts/run and scripts/package; run alone as
# `scripts/deps.sh GROUP...` (as root or with sudo at hand). Packages come in groups:
#   build     the native Linux program with both its window layers (compiler, CMake, the X11,
#             Wayland, EGL, xkbcommon and sd-bus headers)
#   run       what the program needs at run time beyond the libraries the build pulls in
#   display   a virtual display for a headless run (Xvfb, openbox, a session bus, screenshots)
#   windows   the MinGW-w64 cross build and Wine
#   tests     everything else the test tiers and the packages use (plus tests/e2e/*/PACKAGES)
# velomire_install_deps GROUP... installs those groups; with no group, all of them. Every name
# here is the same on both releases; one the release's archive lacks is named, with the release,
# and nothing is installed.
VELOMIRE_PACKAGES_BUILD=(
    build-essential cmake pkg-config libstb-dev
    libx11-dev libx11-xcb-dev libxcb-shm0-dev libxrandr-dev libegl-dev libgl-dev
    libxkbcommon-dev libxkbcommon-x11-dev libsystemd-dev
    libwayland-dev wayland-protocols libdecor-0-dev
)
# Mesa's drivers, software rendering included, for a machine without a GPU driver of its own.
VELOMIRE_PACKAGES_RUN=(libgl1-mesa-dri)
VELOMIRE_PACKAGES_DISPLAY=(xvfb xdotool x11-utils imagemagick dbus-bin dbus-daemon)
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
    git procps libglib2.0-bin  # git ls-files, pgrep, gdbus
    python3  # the portable zip is written by a script, and some packaging tests are scripts
    debootstrap  # the minimal Debian trees
    clang libclang-rt-dev  # the fuzz targets (libFuzzer), for the release's own clang
)
# Test packages installed without their Recommends, which would pull in a desktop.
VELOMIRE_PACKAGES_NO_RECOMMENDS=(
    devscripts diffoscope-minimal  # the packages' hardening (hardening-check) and reproducibility
)
# A test tier that needs more lists it, one package a line, in a PACKAGES file beside its tests.
declare -gA _velomire_named_in=()
for _velomire_list in "$(dirname "${BASH_SOURCE[0]}")"/../tests/e2e/*/PACKAGES; do
    [ -f "$_velomire_list" ] || continue
    while read -r _velomire_pkg _; do
        case "$_velomire_pkg" in '' | '#'*) continue ;; esac
        VELOMIRE_PACKAGES_NO_RECOMMENDS+=("$_velomire_pkg")
        _velomire_named_in[$_velomire_pkg]=${_velomire_list#*/../}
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

# The names among $@ of which the package lists offer no version to install.
_velomire_unknown() {
    LC_ALL=C apt-cache policy "$@" 2>/dev/null | awk -v names="$*" '
        /^[^ ].*:$/ {name = substr($0, 1, length($0) - 1)}
        /^  Candidate:/ && $2 != "(none)" {known[name] = 1}
        END {n = split(names, all, " "); for (i = 1; i <= n; i++) if (!known[all[i]]) print all[i]}'
}

_velomire_release() {
    (. /etc/os-release 2>/dev/null && echo "${PRETTY_NAME:-$ID $VERSION_ID}") || echo "this system"
}

velomire_install_deps() {
    local groups=("$@") group want=() want_nr=() missing missing_nr unknown pkg sudo=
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
    missing=$(_velomire_missing "${want[@]}" | awk '!seen[$0]++')
    missing_nr=$(_velomire_missing "${want_nr[@]}" | awk '!seen[$0]++')
    [ -z "$missing$missing_nr" ] && return 0
    if [ "$(id -u)" != 0 ]; then
        command -v sudo >/dev/null || {
            echo "missing packages:" $missing $missing_nr "(run as root to install them)" >&2
            return 1
        }
        sudo=sudo
    fi
    local apt=($sudo env DEBIAN_FRONTEND=noninteractive apt-get)
    # Fresh lists first: a new machine may have none, and old ones may lack a name or name
    # files the archive has replaced.
    "${apt[@]}" update -qq || return 1
    # shellcheck disable=SC2086  # one package per word
    unknown=$(_velomire_unknown $missing $missing_nr)
    if [ -n "$unknown" ]; then
        for pkg in $unknown; do
            echo "$(_velomire_release) has no package $pkg" \
                "(named in ${_velomire_named_in[$pkg]:-scripts/deps.sh}); nothing was installed" >&2
        done
        return 1
    fi
    echo "installing:" $missing $missing_nr
    if [ -n "$missing" ]; then
        # shellcheck disable=SC2086
        _velomire_quietly "${apt[@]}" install -y -qq $missing || return 1
    fi
    if [ -n "$missing_nr" ]; then
        # shellcheck disable=SC2086
        _velomire_quietly "${apt[@]}" install -y -qq --no-install-recommends $missing_nr || return 1
    fi
}

# Runs CMD, showing its output (dpkg's own errors included) only when it fails.
_velomire_quietly() {
    local log status=0
    log=$(mktemp "${TMPDIR:-/tmp}/velomire-apt.XXXXXX") || return 1
    "$@" >"$log" 2>&1 || status=$?
    [ $status = 0 ] || tail -n 40 "$log" >&2
    rm -f "$log"
    return $status
}

# Run, not sourced: install the groups named.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    velomire_install_deps "$@"
fi
