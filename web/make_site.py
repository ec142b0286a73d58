#!/usr/bin/env python3
"""Lays out the browser site from the linked game and the page's own files.

The three large files (flagrunner.js, .wasm, .data) get their content hash in their names, so a
browser may keep them for good; index.html names them and their sizes (for the progress bar),
and the service worker's cache is named by a hash of every file it holds, so a new build
replaces the whole cached site at once. Every file that shrinks gets a brotli and a gzip copy
beside it (name.br, name.gz) for scripts/web-serve.sh to send.

  make_site.py --linked DIR --web DIR --icons DIR --site DIR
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


def compress(path):
    data = read(path)
    copies = {
        ".gz": gzip.compress(data, compresslevel=9, mtime=0),
        ".br": subprocess.run(["brotli", "-q", "11", "-c", path], check=True,
                              stdout=subprocess.PIPE).stdout,
    }
    for ext, packed in copies.items():
        if len(packed) <= len(data) * (1 - MIN_SAVING):
            write(path + ext, packed)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--linked", required=True, help="where the game was linked")
    parser.add_argument("--web", required=True, help="the page's sources (web/)")
    parser.add_argument("--icons", required=True, help="folder with the app icons")
    parser.add_argument("--site", required=True, help="the site to lay out (emptied first)")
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
        game[os.path.splitext(name)[1][1:]] = {"name": name, "url": url, "size": len(data)}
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
