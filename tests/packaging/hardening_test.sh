#!/bin/bash
# The program in the .deb carries the protections cmake/hardening.cmake asks for, as Debian's own
# tools read them: hardening-check finds PIE, the stack protector, FORTIFY, RELRO and BIND_NOW,
# and lintian reports no hardening tag, no permission tag and no section Debian strips.
#   hardening_test.sh BUILD_DIR
VELOMIRE=unused
build=$1
here_packaging=$(cd "$(dirname "$0")" && pwd)
. "$here_packaging/../e2e/linux/lib.sh"
. "$here_packaging/../../packaging/package_lib.sh"

velomire_need_tool hardening-check devscripts && velomire_need_tool lintian lintian || exit 1
deb=$(velomire_make_deb "$build" "$work/packages") || {
    fail "making the .deb"
    finish
}
dpkg -x "$deb" "$work/root"
report=$(hardening-check "$work/root/usr/bin/velomire" 2>&1)
echo "$report" | sed 's/^/  /'
for protection in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
    "Read-only relocations" "Immediate binding"; do
    check "hardening-check: $protection" grep -q "^ $protection: yes" <<<"$report"
done

lintian -I -E --pedantic --tag-display-limit 0 "$deb" >"$work/lintian" 2>/dev/null
sed 's/^/  lintian: /' "$work/lintian"
check "lintian: no hardening, permission or unneeded-section tag" \
    bash -c "! grep -E 'hardening-|-perm\b|-perms\b|unneeded-section' '$work/lintian'"
finish
