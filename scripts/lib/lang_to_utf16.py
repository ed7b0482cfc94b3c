#!/usr/bin/env python3
"""Turns a language file kept as UTF-8 text into the form that ships.

    python3 lang_to_utf16.py <in.ini> <out.ini>

The input is UTF-8, with or without a byte-order mark. The output is UTF-16
little-endian with a byte-order mark and CR LF line ends, the form that the
Windows profile reader takes as Unicode; any other form is read in the ANSI
code page and would garble every non-Latin text.
"""

import os
import sys

UTF16LE_BOM = b"\xff\xfe"


def convert(data: bytes) -> bytes:
    """UTF-8 bytes (a leading BOM is dropped) to UTF-16LE bytes with a BOM and CR LF.

    Raises UnicodeDecodeError when the input is not valid UTF-8.
    """
    text = data.decode("utf-8-sig")
    # Only CR LF, CR and LF are line ends here; str.splitlines() would also
    # break at form feeds and U+2028, which a profile reader does not.
    text = text.replace("\r\n", "\n").replace("\r", "\n").replace("\n", "\r\n")
    return UTF16LE_BOM + text.encode("utf-16-le")


def main(argv: list[str]) -> int:
    if len(argv) != 3:
        print(f"usage: {os.path.basename(argv[0])} <in.ini> <out.ini>", file=sys.stderr)
        return 2
    source, target = argv[1], argv[2]
    try:
        with open(source, "rb") as f:
            data = f.read()
    except OSError as e:
        print(f"{source}: {e.strerror}", file=sys.stderr)
        return 1
    try:
        out = convert(data)
    except UnicodeDecodeError as e:
        line = data[: e.start].count(b"\n") + 1
        print(f"{source}:{line}: not UTF-8 (byte {e.start})", file=sys.stderr)
        return 1
    folder = os.path.dirname(target)
    if folder:
        os.makedirs(folder, exist_ok=True)
    # Written beside the target and renamed, so that a build never sees half a file.
    partial = target + ".part"
    try:
        with open(partial, "wb") as f:
            f.write(out)
        os.replace(partial, target)
    except OSError as e:
        print(f"{target}: {e.strerror}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
