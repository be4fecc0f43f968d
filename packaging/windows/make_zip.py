#!/usr/bin/python3
"""Writes a zip of a directory's files that depends on nothing but their names and contents and
the time given: members sorted by name, each stamped with that time in UTC, modes 0644 (0755 for
an executable file), no owner, no extra fields. (CPack's zip records the builder's time zone and
user.)

  make_zip.py OUT.zip DIR EPOCH
"""
import os
import sys
import time
import zipfile

# A zip's times are fields of the MS-DOS calendar: 1980 to 2107.
FIRST = 315532800  # 1980-01-01 00:00 UTC
LAST = 4354819198  # 2107-12-31 23:59:58 UTC


def members(root):
    found = []
    for here, dirs, files in os.walk(root):
        dirs.sort()
        for name in files:
            path = os.path.join(here, name)
            found.append((os.path.relpath(path, root).replace(os.sep, "/"), path))
    return sorted(found)


def main():
    if len(sys.argv) != 4 or not sys.argv[3].isdigit():
        sys.exit(__doc__.strip().splitlines()[-1])
    out, root, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
    stamp = time.gmtime(min(max(epoch, FIRST), LAST))[:6]
    with zipfile.ZipFile(out + ".part", "w") as archive:
        for name, path in members(root):
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 3  # Unix, so the modes below are read
            executable = os.stat(path).st_mode & 0o111
            info.external_attr = (0o100755 if executable else 0o100644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    os.replace(out + ".part", out)


if __name__ == "__main__":
    main()
