#!/usr/bin/env python3
"""Fails when an exe could not start on Windows 7 SP1: it imports a function
that Windows 7's system DLLs do not export, imports from a DLL Windows 7 does
not have, or asks for a newer subsystem than Windows 7 (6.1).

    check_imports.py <exe> [objdump]

The DLLs and the newer functions are listed in windows7_imports.txt beside this
script. objdump defaults to mingw-w64's; its "-p" output is what is read.
"""

import pathlib
import re
import subprocess
import sys

LIST = pathlib.Path(__file__).with_name("windows7_imports.txt")
WINDOWS_7 = (6, 1)


def read_list(path):
    """The known DLLs, and the newer functions as {(dll, name): version}."""
    dlls, newer, section = set(), {}, None
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        if line.startswith("["):
            section = line
            continue
        fields = line.split()
        if section == "[dlls]" and len(fields) == 1:
            dlls.add(fields[0].lower())
        elif section == "[newer]" and len(fields) == 3:
            newer[(fields[0].lower(), fields[1])] = fields[2]
        else:
            sys.exit(f"{path}:{number}: cannot read '{raw}'")
    return dlls, newer


def read_exe(exe, objdump):
    """The imports as (dll, name) pairs, both ordinary and delay-loaded, and
    the subsystem version, from objdump's description of the PE headers."""
    run = subprocess.run([objdump, "-p", exe], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"{objdump} -p {exe} failed: {run.stderr.strip()}")
    text = run.stdout
    imports, dll = [], None
    version = {}
    for line in text.splitlines():
        found = re.match(r"\s*(Major|Minor)SubsystemVersion\s+(\d+)", line)
        if found:
            version[found.group(1)] = int(found.group(2))
        found = re.match(r"\s*DLL Name:\s*(\S+)", line)
        if found:
            dll = found.group(1).lower()
            continue
        if not line.strip():
            dll = None
            continue
        # A member line: its address, its hint, then the name ("<none>" and an
        # ordinal when imported by number).
        found = re.match(r"\t[0-9a-f]+\t\s*(\d+)\s+(\S+)", line)
        if dll and found:
            name = found.group(2)
            imports.append((dll, name if name != "<none>" else f"ordinal {found.group(1)}"))
    if "Major" not in version or "Minor" not in version:
        sys.exit(f"{exe}: objdump shows no subsystem version: not a PE image?")
    return imports, (version["Major"], version["Minor"])


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    exe = sys.argv[1]
    objdump = sys.argv[2] if len(sys.argv) == 3 else "x86_64-w64-mingw32-objdump"
    dlls, newer = read_list(LIST)
    imports, subsystem = read_exe(exe, objdump)
    if not imports:
        sys.exit(f"{exe}: objdump shows no imports at all: its output was not understood")

    faults = []
    if subsystem > WINDOWS_7:
        faults.append(f"subsystem version {subsystem[0]}.{subsystem[1]}: Windows 7 loads 6.1 at most")
    for dll in sorted({dll for dll, _ in imports} - dlls):
        faults.append(f"{dll}: not a system DLL known to ship with Windows 7 SP1")
    for dll, name in imports:
        if (dll, name) in newer:
            faults.append(f"{dll} {name}: from Windows {newer[(dll, name)]} on; look it up at run time")
    if faults:
        print(f"{exe} would not start on Windows 7 SP1:", file=sys.stderr)
        for fault in faults:
            print(f"  {fault}", file=sys.stderr)
        return 1
    print(f"{exe}: {len(imports)} imports from {len({dll for dll, _ in imports})} DLLs, all in Windows 7 SP1")
    return 0


if __name__ == "__main__":
    sys.exit(main())
