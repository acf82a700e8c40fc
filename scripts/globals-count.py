#!/usr/bin/env python3
"""Counts the program's mutable namespace-scope variables, and those exported from a header.

Usage: scripts/globals-count.py [--list] [root]
Prints a line per folder and the totals. A variable is mutable unless it is constexpr or a
const object (a pointer to const still counts as mutable). It is exported when a header of the
program declares it extern or defines it inline.
"""
import collections
import os
import re
import subprocess
import sys

FOLDERS = ["kits", "text", "toolkit", "base", "decode", "mailbox", "cards", "accessories", "themes",
           "contacts", "receive", "send", "compose", "viewing", "app"]


def tags(root, files):
    out = subprocess.run(["ctags", "-x", "--language-force=c++", "--c++-kinds=vx", "--fields=+n", "-o", "-"] + files,
                         cwd=root, capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        m = re.match(r"(\S+)\s+(variable|externvar)\s+(\d+)\s+(\S+)\s(.*)$", line)
        if m:
            yield m.group(1), m.group(2), int(m.group(3)), m.group(4), m.group(5)


def declaration_prefix(root, path, line, name):
    """The text of the declaration before the name, back to the end of the previous statement."""
    lines = open(os.path.join(root, path), encoding="latin-1").read().split("\n")
    text = "\n".join(lines[:line - 1]) + "\n" + lines[line - 1].split(name, 1)[0]
    start = max(text.rfind(";"), text.rfind("{"), text.rfind("}"))
    return re.sub(r"//[^\n]*", "", text[start + 1:])


def is_const(before):
    if re.search(r"\bconstexpr\b", before):
        return True
    if re.search(r"\bconst\b", before):
        after_const = before[before.rfind("const"):]
        return "*" not in after_const or re.search(r"\*\s*const\s*$", before) is not None
    return False


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    listing = "--list" in sys.argv
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    files = []
    for folder in FOLDERS:
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            files += [os.path.relpath(os.path.join(dirpath, n), root) for n in sorted(names)
                      if n.endswith((".cpp", ".h"))]
    defined, exported = [], set()
    for name, kind, line, path, text in tags(root, files):
        if kind == "externvar" and path.endswith(".h"):
            exported.add(name)
        elif kind == "variable" and not is_const(declaration_prefix(root, path, line, name)) \
                and not re.search(r"\bextern\b", text):
            defined.append((path.split("/")[0], name, path, text.strip()))
            if path.endswith(".h"):
                exported.add(name)
    by_folder = collections.OrderedDict((f, [0, 0]) for f in FOLDERS)
    for folder, name, path, text in defined:
        by_folder[folder][0] += 1
        if name in exported:
            by_folder[folder][1] += 1
        if listing:
            print(f"{'exported' if name in exported else 'own     '} {path}: {text}")
    print(f"{'folder':12} {'mutable':>8} {'exported':>9}")
    for folder, (n, e) in by_folder.items():
        if n:
            print(f"{folder:12} {n:8} {e:9}")
    print(f"{'total':12} {sum(v[0] for v in by_folder.values()):8} {sum(v[1] for v in by_folder.values()):9}")


if __name__ == "__main__":
    main()
