#!/usr/bin/env python3
"""Compiles the program's sources with Clang for the same Windows target, as
standard C++20 with no GNU extensions, and fails when Clang rejects one. The
build is GCC's; Visual Studio builds the same sources, so they must not lean
on what only GCC accepts.

    check_clang.py <Windows build tree> [clang++]
    check_clang.py --tidy <Windows build tree> [clang-tidy]

With --tidy, each source goes through clang-tidy instead, with the same target,
definitions and header folders, against the checks in .clang-tidy.

The tree must hold compile_commands.json (CMAKE_EXPORT_COMPILE_COMMANDS): each
source under src/ is checked with its own definitions and include folders,
against the mingw-w64 headers and GCC's C++ library headers that the build uses.
Nothing is generated (-fsyntax-only), so it costs a fraction of a build.
"""

import concurrent.futures
import json
import os
import pathlib
import shlex
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
TARGET = "x86_64-w64-mingw32"


def library_headers(gcc):
    """GCC's C++ library headers, which Clang does not find by itself for
    Debian's "<version>-posix" folder names."""
    libgcc = subprocess.run([gcc, "-print-libgcc-file-name"], check=True, capture_output=True,
                            text=True).stdout.strip()
    base = pathlib.Path(libgcc).parent / "include" / "c++"
    return ["-isystem", str(base), "-isystem", str(base / TARGET), "-isystem", str(base / "backward")]


def expanded(words, directory):
    """A command's words with its response files ("@file") read in."""
    for word in words:
        if word.startswith("@"):
            text = (pathlib.Path(directory) / word[1:]).read_text(encoding="utf-8")
            yield from expanded(shlex.split(text), directory)
        else:
            yield word


def clang_arguments(command, directory):
    """The definitions, include folders and language standard of a build command."""
    kept, words = [], expanded(shlex.split(command), directory)
    for word in words:
        if word in ("-I", "-isystem", "-D"):
            kept += [word, next(words)]
        elif word.startswith(("-I", "-D", "-std=")):
            kept.append(word)
    return kept


def main():
    arguments = sys.argv[1:]
    tidy = arguments[:1] == ["--tidy"]
    if tidy:
        arguments = arguments[1:]
    if len(arguments) not in (1, 2):
        sys.exit(__doc__)
    tree = pathlib.Path(arguments[0])
    tool = arguments[1] if len(arguments) == 2 else ("clang-tidy" if tidy else "clang++")
    entries = json.loads((tree / "compile_commands.json").read_text(encoding="utf-8"))
    sources = ROOT / "src"
    checks = []
    for entry in entries:
        source = pathlib.Path(entry["file"])
        if source.suffix != ".cpp" or sources not in source.parents:
            continue
        words = shlex.split(entry["command"])
        # The compiler comes first, after a launcher such as ccache.
        gcc = next(word for word in words if "g++" in os.path.basename(word))
        flags = [f"--target={TARGET}", "-Wall", "-Wextra", "-Wno-missing-field-initializers",
                 *library_headers(gcc), *clang_arguments(entry["command"], entry["directory"])]
        if tidy:
            checks.append((source, [tool, "--quiet", str(source), "--", *flags]))
        else:
            checks.append((source, [tool, "-fsyntax-only", "-pedantic-errors", *flags, str(source)]))
    if not checks:
        sys.exit(f"{tree}/compile_commands.json names no source under {sources}")

    def run(check):
        source, arguments = check
        done = subprocess.run(arguments, capture_output=True, text=True)
        # clang-tidy reports its findings on stdout, Clang on stderr.
        return source, done.returncode, done.stdout + done.stderr

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        for source, code, messages in pool.map(run, checks):
            if messages:
                print(messages, end="", file=sys.stderr)
            failed += code != 0
    if failed:
        what = "clang-tidy found faults in" if tidy else "Clang rejected"
        print(f"{what} {failed} of {len(checks)} sources.", file=sys.stderr)
        return 1
    print(f"clang-tidy finds nothing in all {len(checks)} sources." if tidy
          else f"Clang accepts all {len(checks)} sources as standard C++20.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
