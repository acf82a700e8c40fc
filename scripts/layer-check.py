#!/usr/bin/env python3
"""Keeps the program's layers pointing one way.

Reads the #include "..." lines of the program's sources and fails, naming the file and the
include, when a file includes a folder of a higher layer, when a subsystem includes one that
comes after it in the subsystems' order, when folders of one layer include each other in a
circle, or when files of one folder do (a header and its source count as one file).

Usage: layer-check.py [tree]   (default: the folder above this script)
"""
import os
import re
import sys

# Bottom to top. A folder may include its own layer and every layer below it.
LAYERS = [
    ("kits",),
    ("text",),
    ("toolkit",),
    ("base",),
    ("decode", "mailbox"),
    ("contacts", "send", "receive", "viewing", "compose", "themes", "cards", "accessories"),
    ("app",),
]
LAYER_OF = {folder: n for n, folders in enumerate(LAYERS, 1) for folder in folders}
# The subsystems, bottom to top: each may include only those before it.
SUBSYSTEM_ORDER = ["cards", "accessories", "themes", "contacts", "receive", "send", "compose", "viewing"]
ORDER_OF = {folder: n for n, folder in enumerate(SUBSYSTEM_ORDER)}
SOURCE_ENDINGS = (".cpp", ".h", ".c", ".rc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def source_files(tree):
    for folder in LAYER_OF:
        top = os.path.join(tree, folder)
        for dirpath, _, names in os.walk(top):
            for name in sorted(names):
                if name.endswith(SOURCE_ENDINGS):
                    yield folder, os.path.join(dirpath, name)


def kit_headers(tree):
    include = os.path.join(tree, "kits", "include")
    return set(os.listdir(include)) if os.path.isdir(include) else set()


def includes(tree):
    """Every #include "..." of the program: (folder, file relative to the tree, line number, target)."""
    for folder, path in source_files(tree):
        rel = os.path.relpath(path, tree).replace(os.sep, "/")
        with open(path, encoding="latin-1") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if m:
                    yield folder, rel, number, m.group(1)


def included_folder(target, kit_names):
    """The layer folder an include names, or None for one of the file's own folder."""
    first = target.split("/", 1)[0]
    if "/" in target and first in LAYER_OF:
        return first
    if target in kit_names:
        return "kits"
    return None


def find_circles(edges):
    """Strongly connected groups of more than one folder in {folder: {folder: [where]}}."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in edges.get(node, {}):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                group.append(top)
                if top == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return groups


def check(tree):
    problems = []
    kit_names = kit_headers(tree)
    same_layer = {}
    for folder, rel, number, target in includes(tree):
        other = included_folder(target, kit_names)
        if other is None or other == folder:
            continue
        if LAYER_OF[other] > LAYER_OF[folder]:
            problems.append(f"{rel}:{number}: includes \"{target}\": {other}/ is layer "
                            f"{LAYER_OF[other]}, above {folder}/ (layer {LAYER_OF[folder]})")
        elif folder in ORDER_OF and other in ORDER_OF and ORDER_OF[other] > ORDER_OF[folder]:
            problems.append(f"{rel}:{number}: includes \"{target}\": {other}/ comes after "
                            f"{folder}/ in the subsystems' order ({', '.join(SUBSYSTEM_ORDER)})")
        elif LAYER_OF[other] == LAYER_OF[folder]:
            same_layer.setdefault(folder, {}).setdefault(other, []).append(f"{rel}:{number}: includes \"{target}\"")
    for group in find_circles(same_layer):
        problems.append("circle between " + ", ".join(f"{g}/" for g in group) + ":")
        for a in group:
            for b in group:
                for where in same_layer.get(a, {}).get(b, []):
                    problems.append("  " + where)
    return problems


def unit_of(path):
    """A source file's unit: its folder and stem, so that x.h and x.cpp are one."""
    return os.path.splitext(path)[0]


def folder_circles(tree):
    """Include circles between the units of one folder, as lists of problem lines."""
    edges = {}
    for folder, rel, number, target in includes(tree):
        if not target.startswith(folder + "/") or folder == "kits":
            continue
        a, b = unit_of(rel), unit_of(target)
        if a != b:
            edges.setdefault(a, {}).setdefault(b, []).append(f"{rel}:{number}: includes \"{target}\"")
    problems = []
    for group in find_circles(edges):
        problems.append("circle inside " + group[0].split("/")[0] + "/ between " + ", ".join(group) + ":")
        for a in group:
            for b in group:
                for where in edges.get(a, {}).get(b, []):
                    problems.append("  " + where)
    return problems


def main(argv):
    tree = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems = check(tree) + folder_circles(tree)
    if problems:
        print("Layer check failed: includes must point down "
              "(kits, text, toolkit, base, decode and mailbox, the subsystems in their order, app).")
        for p in problems:
            print(p)
        return 1
    print("Layer check: every include points down.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
