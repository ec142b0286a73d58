#!/usr/bin/env python3
"""Fails unless a manual page documents every option a program's --help lists.

    man_covers_help.py PROGRAM PAGE

PAGE is the page's roff source (plain or gzipped). An option counts as documented where the
page names it in roff, as `\\-\\-name` (or `\\-x` for a short one), at the start of an item.
"""
import gzip
import re
import subprocess
import sys


def help_options(program):
    text = subprocess.run([program, "--help"], check=True, capture_output=True, text=True).stdout
    options = set()
    for line in text.splitlines():
        # The option column: "  -h, --help  ..." or "  --port N  ..."; continuation lines are
        # indented further and start with a word, not a dash.
        m = re.match(r"^ {2,4}(-[^ ].*?)(?:  |$)", line)
        if not m:
            continue
        for name in re.findall(r"(?<![\w-])(--?[a-zA-Z][\w-]*)", m.group(1)):
            options.add(name)
    return options


def page_options(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt", encoding="utf-8") as f:
        text = f.read()
    named = set()
    item = False
    for line in text.splitlines():
        if line.startswith(".TP"):
            item = True
            continue
        if item and line.startswith("."):
            for name in re.findall(r"((?:\\-){1,2}[a-zA-Z][\w\\-]*)", line):
                named.add(name.replace("\\-", "-"))
        item = False
    return named


def main():
    program, page = sys.argv[1], sys.argv[2]
    listed = help_options(program)
    if not listed:
        sys.exit(f"{program} --help lists no options")
    missing = sorted(listed - page_options(page))
    if missing:
        sys.exit(f"{page} does not document {', '.join(missing)} (listed by {program} --help): "
                 "add an item for each under OPTIONS")
    print(f"{page}: documents all {len(listed)} options of --help")


if __name__ == "__main__":
    main()
