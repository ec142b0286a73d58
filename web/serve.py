#!/usr/bin/env python3
"""Serves the built site on this machine only, as a static host would: the precompressed copy
(name.br, name.gz) a browser accepts, with its Content-Encoding; hashed names cached for good,
the rest revalidated; the site under a folder of its own when --base is given.

  serve.py --site DIR [--port N] [--base /games/flagrunner/]

Prints "serving http://127.0.0.1:PORT/BASE" once it listens (port 0 picks a free one).
"""
import argparse
import email.utils
import hashlib
import http.server
import os
import re
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))  # in order of preference
HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 excludes one)."""
    codings = set()
    for part in header.split(","):
        name, _, params = part.strip().partition(";")
        q = re.search(r"q=([0-9.]+)", params)
        if name and not (q and float(q.group(1)) == 0):
            codings.add(name.strip().lower())
    return codings


class SiteHandler(http.server.BaseHTTPRequestHandler):
    site = ""
    base = "/"

    def do_GET(self):
        self.respond(with_body=True)

    def do_HEAD(self):
        self.respond(with_body=False)

    def respond(self, with_body):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path == self.base.rstrip("/"):
            self.send_response(301)
            self.send_header("Location", self.base)
            self.end_headers()
            return
        if not path.startswith(self.base):
            return self.send_error(404)
        name = path[len(self.base):] or "index.html"
        # Plain file names only: no folders, no way out of the site.
        if "/" in name or "\\" in name or name.startswith(".") or "%" in name:
            return self.send_error(404)
        file = os.path.join(self.site, name)
        if not os.path.isfile(file):
            return self.send_error(404)

        encoding, body_file = None, file
        codings = accepted(self.headers.get("Accept-Encoding", ""))
        for coding, ext in ENCODINGS:
            if coding in codings and os.path.isfile(file + ext):
                encoding, body_file = coding, file + ext
                break
        stat = os.stat(body_file)
        tag = '"%s"' % hashlib.sha1(f"{body_file}:{stat.st_size}:{stat.st_mtime_ns}".encode()
                                    ).hexdigest()[:16]
        cache = ("public, max-age=31536000, immutable" if HASHED.search(name) else "no-cache")
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", cache)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1],
                                                   "application/octet-stream"))
        self.send_header("Content-Length", str(stat.st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", cache)
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.end_headers()
        if with_body:
            with open(body_file, "rb") as f:
                self.wfile.write(f.read())

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--base", default="/", help="the folder the site is served from")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    args = parser.parse_args()
    base = "/" + args.base.strip("/") + "/" if args.base.strip("/") else "/"
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit(f"serve: no site in {args.site}")

    SiteHandler.site = os.path.realpath(args.site)
    SiteHandler.base = base
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), SiteHandler)
    server.quiet = args.quiet
    print(f"serving http://127.0.0.1:{server.server_address[1]}{base}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
