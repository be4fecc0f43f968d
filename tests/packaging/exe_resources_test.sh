#!/bin/bash
# velomire.exe carries its own resources: the icon group from the art, the version information
# (read back under Wine through GetFileVersionInfoW) and the application manifest.
#   exe_resources_test.sh VELOMIRE_EXE VERSION_INFO_EXE VERSION
. "$(dirname "$0")/../e2e/win32/lib.sh" "$@"
[ $# -eq 3 ] || fail "usage: $0 VELOMIRE_EXE VERSION_INFO_EXE VERSION"
exe=$1 reader=$2 version=$3

resources=$(wrestool -l "$exe") || fail "wrestool cannot read $exe"
for kind in "--type=14 --name=1" "--type=16 --name=1" "--type=24 --name=1"; do
    grep -q -- "$kind " <<<"$resources" || fail "no resource $kind; wrestool lists: $resources"
done
pass "icon group 1, version information and manifest 1 are there"

wrestool -x --type=14 --name=1 "$exe" >"$WORK/group.ico" 2>/dev/null
sides=$(icotool -l "$WORK/group.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | tr '\n' ' ')
[ "$sides" = "16 20 24 32 40 48 64 256 " ] || fail "the icon group holds sides $sides"
pass "the first icon group holds 16, 20, 24, 32, 40, 48, 64 and 256 px"

manifest=$(wrestool -x --raw --type=24 --name=1 "$exe" 2>/dev/null)
for want in '<dpiAwareness[^>]*>PerMonitorV2, PerMonitor<' '<dpiAware[^>]*>true/pm<' \
    '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a' 'level="asInvoker"'; do
    grep -q "$want" <<<"$manifest" || fail "the manifest lacks $want: $manifest"
done
pass "the manifest asks for per-monitor V2 awareness (V1 and true/pm as fallbacks), Windows 10/11, asInvoker"

fields=$(timeout 60 wine "$reader" "$(winepath -w "$exe" 2>/dev/null)" | tr -d '\r') ||
    fail "version_info.exe failed: $fields"
for want in "Fixed=$version.0" "FileVersion=$version" "ProductVersion=$version" \
    "ProductName=Velomire" "FileDescription=Velomire" "OriginalFilename=velomire.exe" \
    "CompanyName=The Velomire developers"; do
    grep -qx "$want" <<<"$fields" || fail "version field $want missing; read: $fields"
done
grep -q '^LegalCopyright=Copyright' <<<"$fields" || fail "no copyright in: $fields"
pass "GetFileVersionInfoW reads version $version, names and copyright"
