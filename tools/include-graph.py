#!/usr/bin/env python3
"""The include graph of src/, folder by folder.

    python3 tools/include-graph.py            prints every folder's includes
    python3 tools/include-graph.py --files    the same, file by file
    python3 tools/include-graph.py --check    fails on an include against the layers

The layers, top to bottom: app (main, start-up, main window); the windows
(card, entry, list, settings); ui, imaging and the core parts of card; model.
--check refuses an include into app from any other folder, an include from
imaging of anything but imaging and model, from ui of anything but ui,
imaging and model, from model of anything but model, and any Qt header
reached from a source of the core library (mimosa_core, which uses no Qt).
"""
import argparse
import collections
import os
import re
import sys

PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+<([^>]+)>')
QT_HEADER = re.compile(r'^Qt|^Q[A-Z]')
CORE_SOURCES = re.compile(r'target_sources\(\s*mimosa_core\s+PRIVATE\s+([^)]*)\)', re.S)

# What each folder may include besides itself; a folder not named here may
# include any folder but app.
ALLOWED = {
    'model': {'model'},
    'imaging': {'imaging', 'model'},
    'ui': {'ui', 'imaging', 'model'},
}


def sources(src):
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(('.cpp', '.h')):
                yield os.path.relpath(os.path.join(root, name), src)


def includes(src, path):
    """(line number, kind, target) of every include of one file."""
    with open(os.path.join(src, path), encoding='utf-8', errors='replace') as f:
        for number, line in enumerate(f, 1):
            m = PROJECT_INCLUDE.match(line)
            if m:
                yield number, 'project', m.group(1)
                continue
            m = SYSTEM_INCLUDE.match(line)
            if m:
                yield number, 'system', m.group(1)


def folder(path):
    return path.split('/')[0] if '/' in path else ''


def core_sources(src):
    """The .cpp files each src/ folder adds to mimosa_core."""
    out = []
    for name in sorted(os.listdir(src)):
        cmake = os.path.join(src, name, 'CMakeLists.txt')
        if not os.path.isfile(cmake):
            continue
        with open(cmake, encoding='utf-8') as f:
            text = re.sub(r'#.*', '', f.read())
        for block in CORE_SOURCES.findall(text):
            out += [name + '/' + s for s in block.split() if s.endswith('.cpp')]
    return out


def qt_reached(src, start):
    """The first chain of project includes from start that ends in a Qt header."""
    seen = set()
    stack = [(start, [start])]
    while stack:
        path, chain = stack.pop()
        if path in seen or not os.path.isfile(os.path.join(src, path)):
            continue
        seen.add(path)
        for number, kind, target in includes(src, path):
            if kind == 'system' and QT_HEADER.match(target):
                return chain + ['<%s>' % target]
            if kind == 'project':
                stack.append((target, chain + [target]))
    return None


def violations(src):
    found = []
    for path in sources(src):
        here = folder(path)
        for number, kind, target in includes(src, path):
            if kind != 'project' or '/' not in target:
                continue
            there = folder(target)
            if there == here:
                continue
            if there == 'app':
                found.append('%s:%d: includes %s: nothing below app includes app' %
                             (path, number, target))
            elif here in ALLOWED and there not in ALLOWED[here]:
                found.append('%s:%d: includes %s: %s includes only %s' %
                             (path, number, target, here, ', '.join(sorted(ALLOWED[here]))))
    for path in core_sources(src):
        chain = qt_reached(src, path)
        if chain:
            found.append('%s: reaches Qt through %s: the core library uses no Qt' %
                         (path, ' -> '.join(chain)))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--check', action='store_true', help='fail on an include against the layers')
    parser.add_argument('--files', action='store_true', help='print the graph file by file')
    parser.add_argument('--root', default=os.path.join(os.path.dirname(__file__), '..'),
                        help='the project folder (default: the one holding this script)')
    args = parser.parse_args()
    src = os.path.join(args.root, 'src')

    if args.check:
        found = violations(src)
        for v in found:
            print(v)
        print('include graph: %d violations' % len(found))
        return 1 if found else 0

    edges = collections.defaultdict(collections.Counter)
    for path in sources(src):
        for _, kind, target in includes(src, path):
            if kind == 'project' and '/' in target:
                key = path if args.files else folder(path)
                value = target if args.files else folder(target)
                if key != value:
                    edges[key][value] += 1
    for key in sorted(edges):
        print('%s -> %s' % (key, ', '.join(
            '%s (%d)' % (t, n) if not args.files else t for t, n in sorted(edges[key].items()))))
    return 0


if __name__ == '__main__':
    sys.exit(main())
