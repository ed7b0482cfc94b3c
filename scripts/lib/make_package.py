#!/usr/bin/env python3
"""Packs the portable zip: morvane.exe, the Language folder and a short README.

    python3 make_package.py <windows build folder> <version> <out.zip>
"""

import os
import sys
import zipfile


def main(argv: list[str]) -> int:
    if len(argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build, version, out = argv[1], argv[2], argv[3]
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    top = f"morvane-{version}"
    with open(os.path.join(root, "docs", "package-readme.txt"), encoding="utf-8") as f:
        readme = f.read().replace("@VERSION@", version).replace("\n", "\r\n")
    languages = os.path.join(build, "Language")
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as package:
        package.write(os.path.join(build, "morvane.exe"), f"{top}/morvane.exe")
        for name in sorted(os.listdir(languages)):
            package.write(os.path.join(languages, name), f"{top}/Language/{name}")
        package.writestr(f"{top}/README.txt", readme)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
