#!/usr/bin/env python3
"""Packs a stand-in build with make_package.py and checks what lands beside the
zip: its SHA-256 file, and the winget manifest against the required fields and
value rules of the singleton manifest schema 1.6.0. Needs no network and no
Windows build.

    python3 check_package.py
"""

import hashlib
import os
import re
import sys
import tempfile
import zipfile

import yaml

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_package  # noqa: E402

# From the schema: what a singleton manifest and each of its installers must carry.
REQUIRED = ["PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher", "PackageName", "License",
            "ShortDescription", "Installers", "ManifestType", "ManifestVersion"]
REQUIRED_IN_INSTALLER = ["Architecture", "InstallerUrl", "InstallerSha256"]
IDENTIFIER = re.compile(r'^[^.\s\\/:*?"<>|\x01-\x1f]{1,32}(\.[^.\s\\/:*?"<>|\x01-\x1f]{1,32}){1,7}$')
VERSION = re.compile(r'^[^\\/:*?"<>|\x01-\x1f]+$')
LOCALE = re.compile(r"^([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*$")
URL = re.compile(r"^[Hh][Tt][Tt][Pp][Ss]?://.+$")
SHA256 = re.compile(r"^[A-Fa-f0-9]{64}$")
MANIFEST_VERSION = re.compile(r"^\d{1,5}(\.\d{1,5}){2}$")
# Lengths the schema allows for the free texts.
LENGTHS = {"Publisher": (2, 256), "PackageName": (2, 256), "License": (3, 512), "ShortDescription": (3, 256)}


def problems_of(manifest: dict, version: str, sha256: str, names_in_zip: set[str]) -> list[str]:
    found = []
    found += [f"no {key}" for key in REQUIRED if key not in manifest]
    # A number here (a version such as 3.10 read as a float) is no string.
    found += [f"{key} is no string" for key in REQUIRED if key != "Installers" and
              key in manifest and not isinstance(manifest[key], str)]
    if found:
        return found
    if not IDENTIFIER.match(manifest["PackageIdentifier"]):
        found.append("PackageIdentifier is not Publisher.Package")
    if not VERSION.match(manifest["PackageVersion"]) or manifest["PackageVersion"] != version:
        found.append(f"PackageVersion {manifest['PackageVersion']!r} is not {version!r}")
    if not LOCALE.match(manifest["PackageLocale"]):
        found.append("PackageLocale is no locale")
    for key, (least, most) in LENGTHS.items():
        if not least <= len(manifest[key]) <= most:
            found.append(f"{key} is not {least} to {most} characters")
    if manifest["ManifestType"] != "singleton":
        found.append("ManifestType is not singleton")
    if not MANIFEST_VERSION.match(manifest["ManifestVersion"]) or \
            tuple(map(int, manifest["ManifestVersion"].split("."))) < (1, 6, 0):
        found.append("ManifestVersion is older than 1.6.0")
    installers = manifest["Installers"]
    if not isinstance(installers, list) or len(installers) != 1:
        return found + ["a singleton holds exactly one installer"]
    installer = installers[0]
    found += [f"the installer has no {key}" for key in REQUIRED_IN_INSTALLER if key not in installer]
    if installer.get("Architecture") not in ("x86", "x64", "arm", "arm64", "neutral"):
        found.append("Architecture is not one the schema knows")
    if not URL.match(str(installer.get("InstallerUrl", ""))):
        found.append("InstallerUrl is no http(s) address")
    given = str(installer.get("InstallerSha256", ""))
    if not SHA256.match(given) or given.lower() != sha256:
        found.append("InstallerSha256 is not the zip's")
    # Required at the top or in the installer; a portable zip needs both kinds.
    if installer.get("InstallerType", manifest.get("InstallerType")) != "zip":
        found.append("InstallerType is not zip")
    if installer.get("NestedInstallerType", manifest.get("NestedInstallerType")) != "portable":
        found.append("NestedInstallerType is not portable")
    nested = installer.get("NestedInstallerFiles", manifest.get("NestedInstallerFiles")) or []
    if len(nested) != 1:
        return found + ["NestedInstallerFiles does not name the one exe"]
    path = nested[0].get("RelativeFilePath", "")
    if path.replace("\\", "/") not in names_in_zip or not path.lower().endswith("morvane.exe"):
        found.append(f"RelativeFilePath {path!r} is not the exe in the zip")
    if nested[0].get("PortableCommandAlias") != "morvane":
        found.append("PortableCommandAlias is not morvane")
    return found


def check(version: str) -> list[str]:
    with tempfile.TemporaryDirectory() as temp:
        build = os.path.join(temp, "win")
        os.makedirs(os.path.join(build, "Language"))
        with open(os.path.join(build, "morvane.exe"), "wb") as f:
            f.write(b"MZ stand-in")
        with open(os.path.join(build, "Language", "German.lng"), "wb") as f:
            f.write(b"stand-in")
        out = os.path.join(temp, f"morvane-{version}-win64.zip")
        if make_package.main(["make_package.py", build, version, out]) != 0:
            return ["make_package.py failed"]
        with open(out, "rb") as f:
            sha256 = hashlib.sha256(f.read()).hexdigest()
        found = []
        with open(out + ".sha256", encoding="ascii") as f:
            if f.read() != f"{sha256}  {os.path.basename(out)}\n":
                found.append("the .sha256 file does not hold the zip's hash and name as sha256sum writes them")
        with zipfile.ZipFile(out) as package:
            names = set(package.namelist())
        path = os.path.join(temp, "winget", version, f"{make_package.PACKAGE_IDENTIFIER}.yaml")
        if not os.path.isfile(path):
            return found + [f"no manifest at {path}"]
        with open(path, encoding="utf-8") as f:
            manifest = yaml.safe_load(f)
        if not isinstance(manifest, dict):
            return found + ["the manifest is no mapping"]
        return found + problems_of(manifest, version, sha256, names)


def main() -> int:
    failed = False
    # The project's own version, and one that YAML reads as a number unless quoted.
    for version in ("3.0.0", "3.10"):
        for problem in check(version):
            print(f"version {version}: {problem}", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
