#!/usr/bin/python3
"""Everything velomire.exe loads is part of Windows or in its packages: the DLLs of its import
table, and every DLL name written in it (the names it passes to LoadLibrary, in UTF-16 or ASCII),
checked against the DLLs of Windows 10 and 11 and the files of the portable zip (the installer
installs the same files). The MinGW runtime (the stack protector's libssp too) is linked in, not
needed as DLLs. The EGL fallback's libraries belong to a driver: only loaded by name, never
imported.

  exe_dlls_test.py VELOMIRE_EXE BUILD_DIR
"""
import re
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

# Part of every Windows 10 and 11 installation (System32), lower case.
SYSTEM = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "ole32.dll", "oleaut32.dll",
    "advapi32.dll", "ntdll.dll", "msvcrt.dll", "ucrtbase.dll", "opengl32.dll", "shcore.dll",
    "dwmapi.dll", "uxtheme.dll", "uiautomationcore.dll", "comctl32.dll", "version.dll",
    "imm32.dll", "winmm.dll", "bcrypt.dll", "ws2_32.dll", "oleacc.dll",
}
SYSTEM_PATTERN = re.compile(r"api-ms-win-[a-z0-9-]+\.dll")  # the C runtime's API sets
# Tried only when WGL cannot be set up; a driver's (or an EGL a user installed), never shipped.
DRIVER = {"libegl.dll", "atioglxx.dll"}
MINGW_RUNTIME = re.compile(r"lib(stdc\+\+|gcc_s|winpthread|ssp)[a-z0-9_-]*\.dll")

NAME = rb"[A-Za-z0-9_+-][A-Za-z0-9_.+-]*\.[dD][lL][lL]"
WIDE_NAME = re.compile(rb"(?:[A-Za-z0-9_.+-]\x00)+\.\x00[dD]\x00[lL]\x00[lL]\x00")


def imported(exe):
    out = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    return {m.lower() for m in re.findall(r"DLL Name: (\S+)", out)}


def named(data):
    """DLL names written in the binary, ASCII or UTF-16LE."""
    names = {m.group().decode().lower() for m in re.finditer(NAME, data)}
    for m in WIDE_NAME.finditer(data):
        start = m.start()
        # A wide name right after an ASCII string seems to start with that string's last
        # letter and its terminator ("l\0" of "uxtheme.dll"): a real wide character has a zero
        # before it (another wide character's high byte, or a terminator).
        while start > 0 and data[start - 1] != 0 and start < m.end():
            start += 2
        names.add(data[start:m.end()].decode("utf-16-le").lower())
    return {n for n in names if not n.startswith(".")}


def zip_files(build):
    here = Path(__file__).resolve().parent
    with tempfile.TemporaryDirectory() as out:
        made = subprocess.run(
            ["bash", "-c", '. "$1"; velomire_make_zip "$2" "$3"', "make_zip",
             str(here.parent.parent / "packaging" / "package_lib.sh"), build, out],
            stdout=subprocess.PIPE, text=True)
        if made.returncode != 0:
            return None
        with zipfile.ZipFile(made.stdout.strip()) as z:
            return {Path(n).name.lower() for n in z.namelist()}


def main():
    exe, build = sys.argv[1], sys.argv[2]
    failures = []

    def check(what, ok):
        print(("ok: " if ok else "FAIL: ") + what)
        if not ok:
            failures.append(what)

    def is_system(name):
        return name in SYSTEM or SYSTEM_PATTERN.fullmatch(name) is not None

    imports = imported(exe)
    names = named(Path(exe).read_bytes())
    shipped = zip_files(build)
    check("the portable zip can be made", shipped is not None)
    shipped = shipped or set()
    check(f"the import table names only system DLLs ({sorted(imports)})",
          all(is_system(n) for n in imports))
    runtime = sorted(n for n in imports | names if MINGW_RUNTIME.fullmatch(n))
    check(f"no MinGW runtime DLL is needed (found: {runtime})", not runtime)
    check(f"a driver's EGL is never imported ({sorted(imports & DRIVER)})", not imports & DRIVER)
    unknown = sorted(n for n in names if not is_system(n) and n not in DRIVER and n not in shipped)
    check(f"every DLL named in the executable is Windows', a driver's or shipped (else: {unknown})",
          not unknown)
    # The scan itself: names the program loads by name at run time, which it must see.
    check("the names found include what the program loads itself (opengl32.dll, uxtheme.dll)",
          {"opengl32.dll", "uxtheme.dll"} <= names)
    print(f"{len(failures)} check(s) failed" if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
