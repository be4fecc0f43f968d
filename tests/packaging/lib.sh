# What the Linux packaging tests share: the installed tree a desktop expects, checked the same way
# for `cmake --install` and for the .deb. Source it with VELOMIRE_APP_ID and VELOMIRE_VERSION set,
# after the X11 end-to-end lib.sh (check, pass, fail, start_app, close_app_expecting_success).

. "$(dirname "${BASH_SOURCE[0]}")/package_contents.sh"

# Every file an installation holds, relative to its prefix: the .deb's list in packaging/README.md.
installed_files() {
    package_contents 'velomire_<version>_amd64.deb'
}

# appstreamcli's verdict on the metainfo FILE, whose findings are shown: no error. Warnings do not
# fail it: AppStream 1.0 (Debian 13) fails a file on its warnings, such as a missing homepage,
# which 0.16 (Debian 12) passes.
appstream_no_errors() {
    local out status=0
    out=$(appstreamcli validate --no-net "$1" 2>&1) || status=$?
    echo "$out" | grep '^[EW]:' | sed 's/^/  appstream: /'
    [ "$status" -eq 0 ] && return 0
    echo "$out" | grep -q 'Validation failed: ' && ! echo "$out" | grep -qE '^E:|errors: [1-9]'
}

# The prefix's files are exactly those, with fixed modes, the icons have their sizes, the desktop
# entry and the metainfo pass their validators (appstreamcli: no errors) and name this version.
check_installed_tree() {
    local prefix=$1 f side size
    check "the prefix holds exactly the files packaging/README.md lists" \
        diff <(installed_files | sort) <(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
    # Whatever the umask they were installed with.
    check "directories are 0755, files 0644, the program 0755" \
        diff <(cd "$prefix" && {
            find . -type d -o -path ./bin/velomire | sed 's/^/755 /'
            find . -type f ! -path ./bin/velomire | sed 's/^/644 /'
        } | sort) <(cd "$prefix" && find . -printf '%m %p\n' | sort)
    for side in 16 24 32 48 64 128 256 512; do
        size=$(identify -format '%wx%h' \
            "$prefix/share/icons/hicolor/${side}x$side/apps/$VELOMIRE_APP_ID.png" 2>/dev/null)
        check "hicolor ${side}px icon is ${side}x$side (got $size)" [ "$size" = "${side}x$side" ]
    done
    f=$prefix/share/applications/$VELOMIRE_APP_ID.desktop
    check "desktop-file-validate passes" desktop-file-validate "$f"
    check "the desktop entry's icon is the app id" grep -qx "Icon=$VELOMIRE_APP_ID" "$f"
    f=$prefix/share/metainfo/$VELOMIRE_APP_ID.metainfo.xml
    check "appstreamcli validate finds no errors" appstream_no_errors "$f"
    check "the metainfo names release $VELOMIRE_VERSION" \
        grep -q "<release version=\"$VELOMIRE_VERSION\"" "$f"
    check "the manual page reads" bash -c "zcat '$prefix/share/man/man1/velomire.1.gz' | grep -q '^\.TH VELOMIRE 1'"
}

# Starts the installed program, checks that its WM_CLASS (instance and class) is the desktop
# entry's StartupWMClass, and closes it as a user would.
check_installed_program_runs() {
    local prefix=$1 wm_class expected
    expected=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/$VELOMIRE_APP_ID.desktop")
    VELOMIRE=$prefix/bin/velomire
    start_app
    wm_class=$(xprop -id "$wid" WM_CLASS)
    check "WM_CLASS is \"$expected\" twice (got $wm_class)" \
        [ "$wm_class" = "WM_CLASS(STRING) = \"$expected\", \"$expected\"" ]
    close_app_expecting_success
}
