#!/bin/bash
# The Windows installer under Wine, in a Wine prefix of its own: a silent per-user install into a
# chosen folder (the files packaging/README.md lists, dated from the sources, Start-menu shortcut,
# the HKCU uninstall entry), the installed program opening its window and closing with status 0,
# a second run upgrading in place, and the uninstaller removing all it added, even after a user
# deleted a file by hand, and nothing else.
#   installer_test.sh BUILD_DIR VERSION
. "$(dirname "$0")/../e2e/win32/lib.sh" "$@"
. "$(dirname "$0")/../../packaging/package_lib.sh"
. "$(dirname "$0")/package_contents.sh"
[ $# -eq 2 ] || fail "usage: $0 BUILD_DIR VERSION"
build=$1 version=$2
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\org.velomire.Velomire'

setup=$(velomire_make_setup "$build" "$WORK") || fail "makensis failed"
[ "$(basename "$setup")" = "velomire-$version-win64-setup.exe" ] || fail "installer named $setup"

# A fresh prefix: the installer writes the registry and the Start menu, which other tests share.
export WINEPREFIX=$WORK/prefix
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
_stop_prefix_server() { timeout 30 wineserver -k >/dev/null 2>&1; }
trap '_stop_prefix_server; _e2e_cleanup' EXIT
timeout 300 wineboot -i >"$WORK/wineboot.log" 2>&1 || fail "wineboot: $(cat "$WORK/wineboot.log")"
timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1

drive=$WINEPREFIX/drive_c
dir=$drive/VelomireTest/App
programs=$(find "$drive/users" -path '*Start Menu/Programs' -type d | head -1)
[ -n "$programs" ] || fail "no Start-menu folder in the prefix"
# A user's own things beside what the installer adds, which the uninstaller must leave.
mkdir -p "$drive/VelomireTest"
echo mine >"$drive/VelomireTest/keep.txt"
echo mine >"$programs/Other.lnk"

timeout 120 wine "$setup" /S '/D=C:\VelomireTest\App' >/dev/null 2>&1 || fail "silent install failed"
# What packaging/README.md lists, and the uninstaller the installer writes.
want=$( (package_contents "velomire-<version>-win64-setup.exe" && echo uninstall.exe) | sort)
[ "$(ls "$dir" 2>&1 | sort)" = "$want" ] ||
    fail "the folder holds $(ls "$dir" 2>&1 | tr '\n' ' ')instead of $(tr '\n' ' ' <<<"$want")"
# The packed files keep the time NSIS recorded: the tree's source date (in the two-second steps
# it keeps, as a zip does), not that of the build.
epoch=$(sed -n 's/^VELOMIRE_SOURCE_DATE_EPOCH:INTERNAL=//p' "$build/CMakeCache.txt")
for f in $(package_contents "velomire-<version>-win64-setup.exe"); do
    dated=$(stat -c %Y "$dir/$f")
    [ "$dated" = "$((epoch / 2 * 2))" ] ||
        fail "$f is dated $(date -u -d "@$dated"), not at the source date $(date -u -d "@$epoch")"
done
[ -f "$programs/Velomire.lnk" ] || fail "no Start-menu shortcut"
entry=$(timeout 60 wine reg query "$key" 2>/dev/null | tr -d '\r')
for want in "DisplayName    REG_SZ    Velomire" "DisplayVersion    REG_SZ    $version" \
    "Publisher    REG_SZ    The Velomire developers" \
    'DisplayIcon    REG_SZ    C:\VelomireTest\App\velomire.exe,0' \
    'UninstallString    REG_SZ    "C:\VelomireTest\App\uninstall.exe"' "EstimatedSize    REG_DWORD"; do
    grep -qF "$want" <<<"$entry" || fail "the uninstall entry lacks \"$want\": $entry"
done
pass "silent install: dated files, shortcut, uninstall entry (name, version, publisher, icon, size)"

start_app "$dir/velomire.exe"
W=$(wait_window Velomire) || exit 1
close_with_wm_request "$W"
wait_app_exit "$E2E_EXIT_WAIT"
[ "$APP_STATUS" = 0 ] || fail "the installed program exited with $APP_STATUS; $(app_output)"
pass "the installed program opened its window and closed with status 0"

# Again, without /D: the installed copy is upgraded where it is.
timeout 120 wine "$setup" /S >/dev/null 2>&1 || fail "the second install failed"
[ -f "$dir/velomire.exe" ] || fail "the second install lost velomire.exe"
[ -z "$(find "$drive/users" -path '*Programs/Velomire' 2>/dev/null)" ] ||
    fail "the second install went to the default folder instead of upgrading in place"
pass "a second install upgrades in place"

rm "$dir/LICENSE.txt"  # a user deleting a file by hand
timeout 120 wine 'C:\VelomireTest\App\uninstall.exe' /S >/dev/null 2>&1 ||
    fail "the uninstaller failed"
# It runs from a copy of itself that outlives the command: wait for the prefix to go idle.
timeout 60 wineserver -w
[ ! -e "$dir" ] || fail "the install folder is left with: $(ls -A "$dir")"
[ ! -e "$programs/Velomire.lnk" ] || fail "the shortcut is left"
timeout 60 wine reg query "$key" >/dev/null 2>&1 && fail "the uninstall entry is left"
[ -f "$drive/VelomireTest/keep.txt" ] && [ -f "$programs/Other.lnk" ] ||
    fail "the uninstaller removed files it had not added"
pass "uninstalled: folder, shortcut and entry gone, the user's own files kept"
