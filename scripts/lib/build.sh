# Sourced by scripts/*: runs a build step with its output in a log under build/logs/.
# velomire_logged LOG CMD...: runs CMD with stdout and stderr in build/logs/LOG; on failure shows
# its first errors and its end, names the log and returns non-zero. A quiet success keeps the
# terminal for what the script itself reports.
velomire_logged() {
    local log=build/logs/$1
    shift
    mkdir -p build/logs
    if ! "$@" >"$log" 2>&1; then
        grep -E -m 40 'error|Error' "$log"
        echo "..."
        tail -n 15 "$log"
        echo "(full output: $log)"
        return 1
    fi
}
