# The URI lists the drop tests of every window system offer; sourced after lib.sh, it writes
# them into $work: files (two local files, one in a folder with a space), remote (no local file),
# noise (random bytes), huge (six megabytes of entries, past what a drop may carry, so the list is
# cut at a whole line) and broken (bad escapes).
mkdir -p "$work/my dir"
touch "$work/my dir/a b.txt" "$work/c.txt"
printf 'file://%s/my%%20dir/a%%20b.txt\r\nfile://localhost%s/c.txt\r\n' "$work" "$work" \
    >"$work/files"
printf 'http://example.com/a\r\nfile://elsewhere/c.txt\r\n# file:///x\r\n' >"$work/remote"
head -c 65536 /dev/urandom >"$work/noise"
/usr/bin/python3 -c "
import sys
sys.stdout.write('file:///tmp/%s\r\n' % ('x' * 200) * 30000)" >"$work/huge"
printf 'file:///a%%\r\nfile:///b%%0\r\nfile:///c%%00d\r\nfile://\r\n' >"$work/broken"
