#!/usr/bin/env python3
"""Fails unless every file the AppStream metainfo names exists.

    metainfo_files.py METAINFO PREFIX REPO

PREFIX is where the install put the files (/usr for an installed package), REPO the source
tree. The launchable desktop entry, the binary and the icon must be under PREFIX; each
screenshot (a URL into the repository at this release's tag) must be in REPO at that path.
"""
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path


def main():
    metainfo, prefix, repo = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    component = ET.parse(metainfo).getroot()
    homepage = component.findtext("url[@type='homepage']")
    version = component.find("releases/release").get("version")
    wanted = []  # (what names it, the file)
    for launchable in component.findall("launchable[@type='desktop-id']"):
        wanted.append(("launchable", prefix / "share/applications" / launchable.text))
    for binary in component.findall("provides/binary"):
        found = [prefix / d / binary.text for d in ("games", "bin")
                 if (prefix / d / binary.text).exists()]
        wanted.append(("binary", found[0] if found else prefix / "bin" / binary.text))
    for icon in component.findall("icon[@type='stock']"):
        wanted.append(("icon", prefix / "share/icons/hicolor/256x256/apps" / (icon.text + ".png")))
    tagged = f"{homepage}/raw/v{version}/"
    images = [i.text.strip() for i in component.findall("screenshots/screenshot/image")]
    if not images:
        sys.exit(f"{metainfo}: no screenshots")
    for url in images:
        if not url.startswith(tagged):
            sys.exit(f"{metainfo}: screenshot {url} is not a file of this release ({tagged}...)")
        wanted.append(("screenshot", repo / url[len(tagged):]))
    missing = [f"{what} {path}" for what, path in wanted if not path.is_file()]
    if missing:
        sys.exit(f"{metainfo} names files that do not exist: " + "; ".join(missing))
    if not re.fullmatch(r"\d+\.\d+\.\d+", version):
        sys.exit(f"{metainfo}: the newest release is '{version}'")
    print(f"{metainfo}: all {len(wanted)} files it names exist")


if __name__ == "__main__":
    main()
