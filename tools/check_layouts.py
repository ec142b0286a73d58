#!/usr/bin/env python3
"""Checks the game's screens on phone-sized windows through `flagrunner --layout-report`.

For every phone screen below, both ways up, every desktop window, and the title, play, menu,
initials entry and game-over scenes: every target a press reaches is at least 48 layout units on
its shorter side and at least 24 CSS px from the ad banner; every text in sight has letters at
least 10 CSS px tall; radar markers are at least 8 CSS px; no two targets and no two texts
overlap, and no panel lies on the title's logo. Prints a table, one row a screen, and exits 1 if
anything fails.

    tools/check_layouts.py path/to/flagrunner [--json-dir DIR]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

# CSS size and device scale of each phone (and one tablet).
SCREENS = [(320, 568, 2), (360, 640, 3), (375, 667, 2), (390, 844, 3), (412, 915, 3),
           (820, 1180, 2)]
# Desktop windows (CSS size and scale), landscape only: the game's window on a monitor.
DESKTOPS = [(1280, 720, 1), (1920, 1080, 1), (2560, 1440, 1), (1920, 1080, 2)]
SCENES = ['Start', 'Game', 'Menu', 'Initials', 'GameOver']
MIN_TARGET = 48      # layout units
AD_CLEARANCE = 24    # CSS px
MIN_LETTER = 10      # CSS px
MIN_MARKER = 8       # CSS px
# Frames to run: the title until its banner has loaded, the entry until a record's badge has
# popped in; play laid out, before the first flag's score pops.
FRAMES = {'Start': 40, 'Initials': 180, 'Game': 10, 'Menu': 10, 'GameOver': 10}
EPS = 0.01


def overlap(a, b):
    return (a['x'] < b['x'] + b['w'] - EPS and b['x'] < a['x'] + a['w'] - EPS and
            a['y'] < b['y'] + b['h'] - EPS and b['y'] < a['y'] + a['h'] - EPS)


def gap(a, b):
    dx = max(b['x'] - (a['x'] + a['w']), a['x'] - (b['x'] + b['w']), 0)
    dy = max(b['y'] - (a['y'] + a['h']), a['y'] - (b['y'] + b['h']), 0)
    return (dx * dx + dy * dy) ** 0.5


def check(report):
    """The faults in one report, and its figures for the table."""
    faults = []
    targets = [t for t in report['targets'] if t['reachable'] and not t['name'].startswith('AdsBanner')]
    smallest = min((min(t['units']['w'], t['units']['h']) for t in targets), default=None)
    for t in targets:
        side = min(t['units']['w'], t['units']['h'])
        if side < MIN_TARGET - EPS:
            faults.append('target %s is %.1f units' % (t['name'], side))
    for i, a in enumerate(targets):
        for b in targets[i + 1:]:
            if b.get('partOf') == a['name'] or a.get('partOf') == b['name']:
                continue  # a slider's handle lies on its slider
            if overlap(a['units'], b['units']):
                faults.append('targets %s and %s overlap' % (a['name'], b['name']))
    ad_gap = None
    if report['adBanner']:
        banner = report['adBanner']['css']
        for t in targets:
            d = gap(t['css'], banner)
            ad_gap = d if ad_gap is None else min(ad_gap, d)
            if d < AD_CLEARANCE - EPS:
                faults.append('target %s is %.1f CSS px from the ad' % (t['name'], d))
    letters = None
    for t in report['texts']:
        h = t['letterHeight']['css']
        letters = h if letters is None else min(letters, h)
        if h < MIN_LETTER - EPS:
            faults.append('text "%s" has %.1f CSS px letters' % (t['text'], h))
    texts = report['texts']
    for i, a in enumerate(texts):
        for b in texts[i + 1:]:
            if overlap(a['css'], b['css']):
                faults.append('texts "%s" and "%s" overlap' % (a['text'], b['text']))
    logo = report.get('logo')
    for p in report.get('panels', []):
        if logo and overlap(p['units'], logo['units']):
            faults.append('panel %s overlaps the logo' % p['name'])
    marker = None
    for m in report['radarMarkers']:
        side = min(m['css']['w'], m['css']['h'])
        marker = side if marker is None else min(marker, side)
        if side < MIN_MARKER - EPS:
            faults.append('radar marker %s is %.1f CSS px' % (m['name'], side))
    return faults, {'target': smallest, 'ad': ad_gap, 'letter': letters, 'marker': marker}


def run(exe, w, h, scale, scene, folder):
    out = os.path.join(folder, '%dx%d-%s.json' % (w, h, scene))
    data = os.path.join(folder, 'data-%dx%d-%s' % (w, h, scene))
    os.makedirs(data, exist_ok=True)
    cmd = [exe, '--headless', '--no-draw', '--window', '%dx%d' % (w * scale, h * scale),
           '--dpi', str(160 * scale), '--frames', str(FRAMES[scene]), '--scene', scene,
           '--layout-report', out, '--data', data]
    done = subprocess.run(cmd, capture_output=True, text=True)
    if done.returncode != 0:
        return None, done.stderr.strip()
    with open(out) as f:
        return json.load(f), None


def figure(v, fmt='%.0f'):
    return '-' if v is None else fmt % v


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('exe')
    parser.add_argument('--json-dir', help='keep the reports here')
    args = parser.parse_args()
    folder = args.json_dir or tempfile.mkdtemp(prefix='flagrunner-layouts-')
    os.makedirs(folder, exist_ok=True)
    screens = [(w, h, s) for (cw, ch, s) in SCREENS for (w, h) in ((cw, ch), (ch, cw))]
    jobs = [(w, h, s, scene) for (w, h, s) in screens + DESKTOPS for scene in SCENES]
    with ThreadPoolExecutor(max_workers=4) as pool:
        results = list(pool.map(lambda j: run(args.exe, *j, folder), jobs))

    failed = 0
    rows = {}
    for (w, h, scale, scene), (report, error) in zip(jobs, results):
        name = '%d x %d' % (w, h) + (' @%d' % scale if (w, h, scale) in DESKTOPS else '')
        row = rows.setdefault(name, {'faults': [], 'target': [], 'ad': [], 'letter': [],
                                     'marker': []})
        if report is None:
            row['faults'].append('%s: %s' % (scene, error))
            continue
        faults, figures = check(report)
        if scene == 'Start' and not report['adBanner']:
            faults.append('no ad banner to keep clear of')
        if scene == 'Start' and not report.get('logo'):
            faults.append('no logo to keep clear of')
        if scene == 'Initials' and not any(p['name'] == 'InitialsEntry'
                                           for p in report.get('panels', [])):
            faults.append('no initials entry')
        row['faults'] += ['%s: %s' % (scene, f) for f in faults]
        for k, v in figures.items():
            if v is not None:
                row[k].append(v)

    print('| screen (CSS px) | smallest target (units) | nearest target to ad (CSS px) | '
          'smallest letters (CSS px) | smallest radar marker (CSS px) | faults |')
    print('|---|---|---|---|---|---|')
    for name, row in rows.items():
        low = lambda k: min(row[k]) if row[k] else None
        print('| %s | %s | %s | %s | %s | %d |' % (
            name, figure(low('target'), '%.1f'), figure(low('ad'), '%.1f'),
            figure(low('letter'), '%.1f'), figure(low('marker'), '%.1f'), len(row['faults'])))
    for name, row in rows.items():
        for f in row['faults']:
            print('%s %s' % (name, f), file=sys.stderr)
            failed += 1
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
