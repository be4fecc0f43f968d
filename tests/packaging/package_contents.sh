# The files each package holds, as packaging/README.md lists them: the indented block after the
# line that starts with the package's name in backticks. Sourced by the tests that read a package
# back; `package_contents 'velomire-<version>-win64.zip'` prints one path a line.
_package_readme=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../packaging" && pwd)/README.md

package_contents() {
    awk -v name="\`$1\`" '
        index($0, name) == 1 { found = 1; next }
        found && /^    [^ ]/ { sub(/^    /, ""); print; listed = 1; next }
        found && listed && !/^    / { exit }
    ' "$_package_readme"
}
