#!/usr/bin/env python3
"""Lays out the browser site from the linked game and the page's own files.

The three large files (flagrunner.js, .wasm, .data) get their content hash in their names, so a
browser may keep them for good; index.html names them and their sizes, raw and as brotli and gzip
send them (the progress bar counts what travels). The sounds fetched after the title is up
(--late DIR: DIR/groups.txt names them, a group a line, comma-separated, in fetching order, and
DIR/Sounds holds them) go into one file per group, also hashed, that index.html
lists with the sounds inside (web/loader.js writes each into the game's file system);
and the service worker's cache is named by a hash of every file it holds, so a new build
replaces the whole cached site at once. Every file that shrinks gets a brotli and a gzip copy
beside it (name.br, name.gz) for scripts/web-serve.sh to send.

  make_site.py --linked DIR --web DIR --icons DIR --site DIR [--late DIR]
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

GAME_FILES = ("flagrunner.js", "flagrunner.wasm", "flagrunner.data")
# The page's scripts go inside index.html: no request of their own to wait behind the downloads.
INLINE_SCRIPTS = ("page.js", "away.js", "device.js", "loader.js")
PAGE_FILES = ("manifest.webmanifest",)
ICON_FILES = ("icon-192.png", "icon-512.png", "icon-maskable-512.png")
# Kept only when they save at least this share: a PNG or an Ogg stream barely shrinks.
MIN_SAVING = 0.05


def digest(data):
    return hashlib.sha256(data).hexdigest()


def hashed_name(name, data):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{digest(data)[:12]}{ext}"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def fill(template, values):
    """Replaces each @KEY@ in the template; a key left over is a build fault."""
    for key, value in values.items():
        marker = f"@{key}@"
        if marker not in template:
            sys.exit(f"make_site: {marker} missing from the template")
        template = template.replace(marker, value)
    return template


def inline_scripts(html, web_dir):
    for name in INLINE_SCRIPTS:
        tag = f'<script src="{name}"></script>'
        code = read(os.path.join(web_dir, name)).decode()
        if tag not in html or "</script" in code.lower():
            sys.exit(f"make_site: cannot inline {name}")
        html = html.replace(tag, f"<script>\n{code}</script>")
    return html


def packed_copies(data):
    """The gzip and brotli copies of the data worth keeping, by file extension."""
    copies = {
        ".gz": gzip.compress(data, compresslevel=9, mtime=0),
        ".br": subprocess.run(["brotli", "-q", "11", "-c"], input=data, check=True,
                              stdout=subprocess.PIPE).stdout,
    }
    return {ext: packed for ext, packed in copies.items()
            if len(packed) <= len(data) * (1 - MIN_SAVING)}


def compress(path):
    for ext, packed in packed_copies(read(path)).items():
        write(path + ext, packed)


def sent_sizes(data):
    """What each content coding the server may use sends of the data, in bytes."""
    copies = packed_copies(data)
    return {"br": len(copies.get(".br", data)), "gzip": len(copies.get(".gz", data))}


def late_groups(late_dir, site):
    """Writes each group's sounds, one after another, into a hashed file of the site; returns
    what index.html lists: per group its file and size, and each sound's path and size."""
    if late_dir is None:
        return []
    with open(os.path.join(late_dir, "groups.txt"), encoding="utf-8") as f:
        groups = [line.strip() for line in f if line.strip()]
    listed = []
    for number, group in enumerate(groups, 1):
        sounds, parts = [], []
        for name in group.split(","):
            data = read(os.path.join(late_dir, "Sounds", name + ".ogg"))
            sounds.append({"path": "Sounds/" + name, "file": "/assets/Sounds/" + name + ".ogg",
                           "size": len(data)})
            parts.append(data)
        data = b"".join(parts)
        url = hashed_name(f"sounds-{number}.data", data)
        write(os.path.join(site, url), data)
        listed.append({"url": url, "size": len(data), "sounds": sounds})
    return listed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--linked", required=True, help="where the game was linked")
    parser.add_argument("--web", required=True, help="the page's sources (web/)")
    parser.add_argument("--icons", required=True, help="folder with the app icons")
    parser.add_argument("--site", required=True, help="the site to lay out (emptied first)")
    parser.add_argument("--late", help="the sounds fetched after the title is up (groups.txt, "
                        "Sounds/*.ogg)")
    args = parser.parse_args()

    if shutil.which("brotli") is None:
        sys.exit("make_site: brotli not found: install Debian's brotli (scripts/web-build.sh does)")
    shutil.rmtree(args.site, ignore_errors=True)
    os.makedirs(args.site)

    game = {}
    for name in GAME_FILES:
        data = read(os.path.join(args.linked, name))
        url = hashed_name(name, data)
        write(os.path.join(args.site, url), data)
        game[os.path.splitext(name)[1][1:]] = {"name": name, "url": url, "size": len(data),
                                                "sent": sent_sizes(data)}
    late = late_groups(args.late, args.site)
    for name in PAGE_FILES:
        shutil.copyfile(os.path.join(args.web, name), os.path.join(args.site, name))
    for name in ICON_FILES:
        shutil.copyfile(os.path.join(args.icons, name), os.path.join(args.site, name))

    preloads = "\n".join(
        f'<link rel="preload" href="{f["url"]}" as="fetch" crossorigin="anonymous">'
        for f in game.values())
    index = fill(read(os.path.join(args.web, "index.html")).decode(), {
        "PRELOADS": preloads,
        "GAME_FILES": json.dumps(game, separators=(",", ":")),
        "LATE_FILES": json.dumps(late, separators=(",", ":")),
    })
    index = inline_scripts(index, args.web)
    write(os.path.join(args.site, "index.html"), index.encode())

    cached = ["./"] + sorted(os.listdir(args.site))
    site_hash = hashlib.sha256()
    for name in cached[1:]:
        site_hash.update(name.encode() + b"\0" + read(os.path.join(args.site, name)))
    worker = fill(read(os.path.join(args.web, "sw.js")).decode(), {
        "CACHE_NAME": json.dumps("flagrunner-" + site_hash.hexdigest()[:16]),
        "CACHED_FILES": json.dumps(cached),
    })
    write(os.path.join(args.site, "sw.js"), worker.encode())

    for name in os.listdir(args.site):
        compress(os.path.join(args.site, name))


if __name__ == "__main__":
    main()
