# Making the packages from a configured and built tree; sourced by scripts/package and by the
# packaging tests, so both make them the same way. Each function prints the package's path.
#   velomire_make_deb BUILD_DIR OUT_DIR      the .deb (CPack; dependencies from dpkg-shlibdeps)
#   velomire_make_zip BUILD_DIR OUT_DIR      the portable Windows .zip (make_zip.py)
#   velomire_make_setup BUILD_DIR OUT_DIR    the Windows installer (makensis)
#   velomire_need_tool TOOL PACKAGE          fails, naming the package, when TOOL is missing
# A package is the same byte for byte whoever makes it, wherever and whenever: every time in it is
# the tree's source date (cmake/source_date.cmake), modes are fixed whatever the umask, members
# are sorted and owned by 0.
_velomire_packaging=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

velomire_need_tool() {
    command -v "$1" >/dev/null 2>&1 && return 0
    echo "$1 is missing: install the Debian package $2 (apt-get install $2)" >&2
    return 1
}

# A value CMake cached in that tree.
_velomire_cached() {
    sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}

_velomire_version() {
    _velomire_cached "$1" CMAKE_PROJECT_VERSION
}

# _velomire_packaging_run BUILD_DIR LOG CMD...: CMD as every package is made: the tree's source
# date as SOURCE_DATE_EPOCH, umask 022 (modes CPack takes from files it writes itself), the C
# locale and UTC; its output goes to LOG, shown only when it fails.
_velomire_packaging_run() {
    local build=$1 log=$2 epoch
    shift 2
    epoch=$(_velomire_cached "$build" VELOMIRE_SOURCE_DATE_EPOCH)
    if [ -z "$epoch" ]; then
        echo "$build has no source date: configure it again" >&2
        return 1
    fi
    if ! (umask 022 && SOURCE_DATE_EPOCH=$epoch LC_ALL=C TZ=UTC0 "$@") >"$log" 2>&1; then
        cat "$log" >&2
        return 1
    fi
}

# The installed tree, every file and directory stamped with the source date.
_velomire_stage() {
    local build=$1 stage=$2 log=$3
    rm -rf "$stage"
    _velomire_packaging_run "$build" "$log" cmake --install "$build" --prefix "$stage" || return 1
    find "$stage" -exec touch -h -d "@$(_velomire_cached "$build" VELOMIRE_SOURCE_DATE_EPOCH)" {} +
}

velomire_make_deb() {
    local build=$1 out=$2 log
    velomire_need_tool cpack cmake || return 1
    velomire_need_tool dpkg-shlibdeps dpkg-dev || return 1
    mkdir -p "$out" || return 1
    log=$(mktemp)
    _velomire_packaging_run "$build" "$log" cpack --config "$build/CPackConfig.cmake" -B "$out" ||
        { rm -f "$log"; return 1; }
    rm -rf "$log" "$out/_CPack_Packages"
    echo "$out/velomire_$(_velomire_version "$build")_amd64.deb"
}

velomire_make_zip() {
    local build=$1 out=$2 zip work status=0 writer=$_velomire_packaging/windows/make_zip.py
    velomire_need_tool python3 python3 || return 1
    mkdir -p "$out" || return 1
    zip=$out/velomire-$(_velomire_version "$build")-win64.zip
    work=$(mktemp -d)
    _velomire_stage "$build" "$work/stage" "$work/log" &&
        _velomire_packaging_run "$build" "$work/log" python3 "$writer" "$zip" "$work/stage" \
            "$(_velomire_cached "$build" VELOMIRE_SOURCE_DATE_EPOCH)" || status=1
    rm -rf "$work"
    [ $status = 0 ] && echo "$zip"
}

velomire_make_setup() {
    local build=$1 out=$2 setup work status=0
    velomire_need_tool makensis nsis || return 1
    mkdir -p "$out" || return 1
    setup=$out/velomire-$(_velomire_version "$build")-win64-setup.exe
    work=$(mktemp -d)
    # NSIS keeps each packed file's time for the installed copy: the staged files carry the
    # source date.
    _velomire_stage "$build" "$work/stage" "$work/log" &&
        VELOMIRE_STAGE=$work/stage VELOMIRE_SETUP=$(realpath -m "$setup") \
            _velomire_packaging_run "$build" "$work/log" \
            makensis -V2 -INPUTCHARSET UTF8 "$build/packaging/installer.nsi" || status=1
    rm -rf "$work"
    [ $status = 0 ] && echo "$setup"
}
