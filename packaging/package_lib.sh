# Making the packages from a configured and built tree; sourced by scripts/package and by the
# packaging tests, so both make them the same way. Each function prints the package's path.
#   velomire_make_deb BUILD_DIR OUT_DIR      the .deb (CPack; dependencies from dpkg-shlibdeps)
#   velomire_make_zip BUILD_DIR OUT_DIR      the portable Windows .zip (CPack)
#   velomire_make_setup BUILD_DIR OUT_DIR    the Windows installer (makensis)
#   velomire_need_tool TOOL PACKAGE          fails, naming the package, when TOOL is missing

velomire_need_tool() {
    command -v "$1" >/dev/null 2>&1 && return 0
    echo "$1 is missing: install the Debian package $2 (apt-get install $2)" >&2
    return 1
}

# The project's version, as CMake's project() set it in that tree.
_velomire_version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"
}

_velomire_cpack() {
    local build=$1 out=$2 log
    velomire_need_tool cpack cmake || return 1
    mkdir -p "$out" || return 1
    log=$(mktemp)
    if ! cpack --config "$build/CPackConfig.cmake" -B "$out" >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        return 1
    fi
    rm -f "$log"
    rm -rf "$out/_CPack_Packages"
}

velomire_make_deb() {
    local build=$1 out=$2
    velomire_need_tool dpkg-shlibdeps dpkg-dev || return 1
    _velomire_cpack "$build" "$out" || return 1
    echo "$out/velomire_$(_velomire_version "$build")_amd64.deb"
}

velomire_make_zip() {
    local build=$1 out=$2
    _velomire_cpack "$build" "$out" || return 1
    echo "$out/velomire-$(_velomire_version "$build")-win64.zip"
}

velomire_make_setup() {
    local build=$1 out=$2 setup log
    velomire_need_tool makensis nsis || return 1
    mkdir -p "$out" || return 1
    setup=$out/velomire-$(_velomire_version "$build")-win64-setup.exe
    log=$(mktemp)
    if ! VELOMIRE_EXE=$(realpath "$build/src/velomire.exe") VELOMIRE_SETUP=$(realpath -m "$setup") \
        makensis -V2 -INPUTCHARSET UTF8 "$build/packaging/installer.nsi" >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        return 1
    fi
    rm -f "$log"
    echo "$setup"
}
