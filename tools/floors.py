#!/usr/bin/env python3
"""Prints the folder-to-folder include graph of the program and every include that runs up.

The floors are the folder list of the top CMakeLists.txt (PDFQ_FOLDERS, lowest first), then
program/ and scanhelper/ at the top. A folder may include only folders on floors below its
own. Prints the floors, each folder's includes with their counts, and every upward pair with
the lines that make it; exits 1 when there is one.

    tools/floors.py [--lines] [--root DIR]
        --lines also lists the include lines of every arrow
        --root  reads the tree in DIR (its files when it is no git checkout) instead of
                the one this script lies in
"""
import collections
import os
import re
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
if "--root" in sys.argv:
    root = os.path.abspath(sys.argv[sys.argv.index("--root") + 1])
cmake = open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8").read()
m = re.search(r"set\(PDFQ_FOLDERS\s+([^)]*)\)", cmake)
floors = m.group(1).split() + ["program", "scanhelper", "converter"]
# Folders of one floor: the PDF layer's two halves count as one floor each, in order.
rank = {f: i for i, f in enumerate(floors)}

def folder_of(path):
    for f in sorted(floors, key=len, reverse=True):
        if path == f or path.startswith(f + "/"):
            return f
    return None

listed = subprocess.run(["git", "-C", root, "ls-files", "-co", "--exclude-standard"],
                        capture_output=True, text=True)
if listed.returncode == 0:
    files = listed.stdout.split()
else:
    files = []
    for top, dirs, names in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith(".") and d != "build"]
        files += [os.path.relpath(os.path.join(top, n), root) for n in names]
edges = collections.defaultdict(list)
for f in files:
    if not re.search(r"\.(h|cpp|ui)$", f):
        continue
    src = folder_of(f)
    if src is None:
        continue
    try:
        text = open(os.path.join(root, f), encoding="utf-8", errors="replace").read()
    except OSError:
        continue
    for n, line in enumerate(text.splitlines(), 1):
        inc = re.match(r'\s*#\s*include\s+"([^"]+)"', line) or re.search(r"<header>([^<]+)</header>", line)
        if not inc:
            continue
        name = inc.group(1)
        # An include that climbs ("../x/y.h", "./y.h") is found beside the including file: it
        # names the folder it reaches from there.
        if re.match(r"\.\.?/", name) or "/../" in name:
            name = os.path.normpath(os.path.join(os.path.dirname(f), name))
        dst = folder_of(name)
        if dst and dst != src:
            edges[(src, dst)].append(f"{f}:{n}: {line.strip()}")

print("Floors, lowest first:")
for i, f in enumerate(floors):
    if os.path.isdir(os.path.join(root, f)):
        print(f"  {i + 1:2}. {f}/")
print()
print("Includes between folders (count of lines):")
for src in floors:
    outs = [(dst, len(v)) for (s, dst), v in edges.items() if s == src]
    if outs:
        outs.sort(key=lambda x: rank[x[0]])
        print(f"  {src}/ -> " + ", ".join(f"{d}/ ({c})" for d, c in outs))
        if "--lines" in sys.argv:
            for d, _ in outs:
                for line in edges[(src, d)]:
                    print("      " + line)
up = [(s, d) for (s, d) in edges if rank[d] > rank[s]]
print()
print(f"Upward pairs: {len(up)}")
for s, d in sorted(up, key=lambda x: (rank[x[0]], rank[x[1]])):
    print(f"  {s}/ -> {d}/")
    for line in edges[(s, d)]:
        print("      " + line)
sys.exit(1 if up else 0)
