#!/bin/bash
# The system's light or dark setting as the window shows it.
#   theme_test.sh VELOMIRE_EXE BROADCAST_EXE STANDIN_UXTHEME_DLL light|dark
# light: with Wine's own libraries (no dark-mode query) the window is light, and a theme-change
#        broadcast leaves it light and still turning.
# dark:  with a stand-in uxtheme.dll whose dark-mode query says yes, beside a copy of the program
#        that Wine presents as Windows 10, the window starts dark.
. "$(dirname "$0")/lib.sh" "$@"
[ $# -eq 4 ] || fail "usage: $0 VELOMIRE_EXE BROADCAST_EXE STANDIN_UXTHEME_DLL light|dark"
exe=$1 broadcast=$2 standin=$3 mode=$4

# shot_report ID PANEL ARC: "corner panel-pixels arc-pixels checksum" of one screenshot, where
# panel and arc pixels are those exactly of the given grey; the corner is the top-left pixel.
shot_report() {
    window_pixels "$1" | awk -v panel="$2" -v arc="$3" '
        NR == 1 { corner = $1 "," $2 "," $3 }
        $1 == panel && $2 == panel && $3 == panel { p++ }
        $1 == arc && $2 == arc && $3 == arc { a++ }
        { sum = (sum * 31 + $1 * 7 + $2 * 3 + $3) % 1000000007 }
        END { printf "%s %d %d %d\n", corner, p + 0, a + 0, sum }'
}

# expect_theme ID PANEL ARC NAME: the panel grey in the corner and the arc's exact grey somewhere
# (the arc shrinks to almost nothing twice per turn, so a few shots are taken).
expect_theme() {
    local id=$1 panel=$2 arc=$3 name=$4 corner p a sum
    wait_first_frame "$id" "$panel"
    for _ in 1 2 3 4 5 6; do
        read -r corner p a sum <<<"$(shot_report "$id" "$panel" "$arc")"
        [ "$corner" = "$panel,$panel,$panel" ] ||
            fail "$name: the panel shows $corner, not ($panel,$panel,$panel)"
        [ "$p" -gt 400000 ] || fail "$name: only $p of 480000 pixels are the panel grey"
        [ "$a" -gt 0 ] && return 0
        sleep 0.3
    done
    fail "$name: no arc pixel exactly ($arc,$arc,$arc) in 6 screenshots"
}

close_and_expect_success() {
    close_with_wm_request "$1"
    wait_app_exit "$E2E_EXIT_WAIT"
    [ "$APP_STATUS" = 0 ] || fail "exit status $APP_STATUS; $(app_output)"
    [ -s "$WORK/stderr" ] && fail "standard error is not empty; $(app_output)"
    return 0
}

case "$mode" in
light)
    start_app "$exe"
    W=$(wait_window Velomire) || exit 1
    expect_theme "$W" 248 0 "at start"
    pass "Wine's libraries give the light theme: panel (248,248,248), arc (0,0,0)"

    timeout 20 wine "$broadcast" || fail "the settings broadcast failed"
    app_running || fail "the program ended after the broadcast; $(app_output)"
    expect_theme "$W" 248 0 "after the broadcast"
    read -r _ _ _ first <<<"$(shot_report "$W" 248 0)"
    sleep 0.2
    read -r _ _ _ second <<<"$(shot_report "$W" 248 0)"
    [ "$first" != "$second" ] || fail "two screenshots 0.2 s apart are the same: not animating"
    pass "after a theme-change broadcast still light, and still turning"
    close_and_expect_success "$W"
    ;;
dark)
    # A copy of the program under a name of its own, so that the Windows 10 setting (a per-program
    # default in Wine's registry) and the stand-in beside it touch no other program.
    dir=$WORK/dark
    mkdir -p "$dir"
    name=velomire-dark-theme-e2e.exe
    cp "$exe" "$dir/$name" && cp "$standin" "$dir/uxtheme.dll" || fail "could not copy the program"
    key="HKCU\\Software\\Wine\\AppDefaults\\$name"
    timeout 60 wine reg add "$key" /v Version /d win10 /f >/dev/null 2>&1 ||
        fail "could not set Windows 10 for $name"
    remove_key() { timeout 60 wine reg delete "$key" /f >/dev/null 2>&1; }
    trap 'remove_key; _e2e_cleanup' EXIT

    WINEDLLOVERRIDES="uxtheme=n;$WINEDLLOVERRIDES" start_app "$dir/$name"
    W=$(wait_window Velomire) || exit 1
    expect_theme "$W" 27 255 "at start"
    pass "with dark mode on, the window starts dark: panel (27,27,27), arc (255,255,255)"
    close_and_expect_success "$W"
    ;;
*) fail "unknown mode $mode" ;;
esac
