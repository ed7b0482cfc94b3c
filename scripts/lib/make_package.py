#!/usr/bin/env python3
"""Packs the portable zip: morvane.exe, the Language folder and a short README.
Beside it go the zip's SHA-256 (as sha256sum writes it) and a manifest for the
Windows package manager (winget) that installs the zip as a portable command.

    python3 make_package.py <windows build folder> <version> <out.zip> [zip's URL]
"""

import hashlib
import os
import sys
import zipfile

import yaml

PUBLISHER = "Lindqvar"
PACKAGE_IDENTIFIER = "Lindqvar.Morvane"
# The schema the manifest is written for: one file, one installer, one locale.
MANIFEST_VERSION = "1.6.0"
# Until a release has an address, the manifest names one to be replaced:
# winget wants an https address here, and .invalid never resolves.
URL_PLACEHOLDER = "https://downloads.example.invalid/morvane/{version}/{zip}"


def package_top(version: str) -> str:
    return f"morvane-{version}"


def write_zip(build: str, version: str, out: str) -> None:
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    top = package_top(version)
    with open(os.path.join(root, "docs", "package-readme.txt"), encoding="utf-8") as f:
        readme = f.read().replace("@VERSION@", version).replace("\n", "\r\n")
    languages = os.path.join(build, "Language")
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as package:
        package.write(os.path.join(build, "morvane.exe"), f"{top}/morvane.exe")
        for name in sorted(os.listdir(languages)):
            package.write(os.path.join(languages, name), f"{top}/Language/{name}")
        package.writestr(f"{top}/README.txt", readme)


def sha256_of(path: str) -> str:
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 16), b""):
            digest.update(block)
    return digest.hexdigest()


def manifest(version: str, url: str, sha256: str) -> dict:
    return {
        "PackageIdentifier": PACKAGE_IDENTIFIER,
        "PackageVersion": version,
        "PackageLocale": "en-US",
        "Publisher": PUBLISHER,
        "PackageName": "Morvane",
        # No licence is published with the program yet.
        "License": "Proprietary",
        "ShortDescription": "Shuts down, restarts, logs off, hibernates, locks, sleeps or turns the monitor off "
                            "at a time, after a countdown or on an event.",
        "Moniker": "morvane",
        "Installers": [{
            "Architecture": "x64",
            "InstallerType": "zip",
            "NestedInstallerType": "portable",
            "NestedInstallerFiles": [{
                "RelativeFilePath": f"{package_top(version)}\\morvane.exe",
                "PortableCommandAlias": "morvane",
            }],
            "InstallerUrl": url,
            # winget compares it in capitals, as its own tools write it.
            "InstallerSha256": sha256.upper(),
        }],
        "ManifestType": "singleton",
        "ManifestVersion": MANIFEST_VERSION,
    }


def write_manifest(path: str, content: dict) -> None:
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(f"# yaml-language-server: $schema=https://aka.ms/winget-manifest.singleton.{MANIFEST_VERSION}"
                ".schema.json\n")
        yaml.safe_dump(content, f, sort_keys=False, allow_unicode=True, width=1000)


def main(argv: list[str]) -> int:
    if len(argv) not in (4, 5):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build, version, out = argv[1], argv[2], argv[3]
    write_zip(build, version, out)
    sha256 = sha256_of(out)
    name = os.path.basename(out)
    with open(out + ".sha256", "w", encoding="ascii", newline="\n") as f:
        f.write(f"{sha256}  {name}\n")
    url = argv[4] if len(argv) == 5 else URL_PLACEHOLDER.format(version=version, zip=name)
    folder = os.path.join(os.path.dirname(os.path.abspath(out)), "winget", version)
    os.makedirs(folder, exist_ok=True)
    write_manifest(os.path.join(folder, f"{PACKAGE_IDENTIFIER}.yaml"), manifest(version, url, sha256))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
