#!/bin/bash
# velomire.exe carries the protections cmake/hardening.cmake asks for, as its PE header tells
# (MinGW's objdump, no Wine needed): DYNAMIC_BASE with the relocations it needs, HIGH_ENTROPY_VA,
# NX_COMPAT and TERMINAL_SERVER_AWARE; libssp's checks linked in (stack canaries, FORTIFY); and
# the header's time stamp is the tree's source date, not the time of the link.
#   exe_hardening_test.sh VELOMIRE_EXE BUILD_DIR
VELOMIRE=unused
exe=$1 build=$2
here_packaging=$(cd "$(dirname "$0")" && pwd)
. "$here_packaging/../e2e/linux/lib.sh"

header=$(TZ=UTC0 x86_64-w64-mingw32-objdump -p "$exe") || {
    fail "objdump cannot read $exe"
    finish
}
flags=$(sed -n '/^DllCharacteristics/,/^[A-Z]/p' <<<"$header")
for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT TERMINAL_SERVICE_AWARE; do
    check "DllCharacteristics: $flag" grep -qw "$flag" <<<"$flags"
done
relocations=$(awk '/Base Relocation Directory/ {print $4; exit}' <<<"$header")
check "the relocations ASLR needs are kept (a directory of 0x${relocations:-0} bytes)" \
    [ "$((16#${relocations:-0}))" -gt 0 ]
# libssp's two reports: only there when canaries and checked calls were compiled in.
check "stack canaries: libssp's __stack_chk_fail is linked" \
    grep -qa 'stack smashing detected' "$exe"
check "FORTIFY: libssp's __chk_fail is linked" grep -qa 'buffer overflow detected' "$exe"

epoch=$(sed -n 's/^VELOMIRE_SOURCE_DATE_EPOCH:INTERNAL=//p' "$build/CMakeCache.txt")
stamp=$(awk '/^Time\/Date/ {$1 = ""; print}' <<<"$header")
check "the PE time stamp is the source date, $(date -u -d "@$epoch") (read:$stamp)" \
    [ "$(date -u -d "$stamp" +%s 2>/dev/null)" = "$epoch" ]
finish
