#!/usr/bin/env bash
# Screenshots of the real program on a twelve-page document whose pages differ (numbered text,
# one landscape page, one turned page) with a three-level outline: the pages panel and the quick
# access panel as they open, then the bookmarks panel after a click on its tab and on a bookmark,
# then the properties of a bookmark whose target is an action chain, under a virtual X server.
#   tools/capture/capture_pages.sh [build-dir] [output-dir]
# Writes panels_pages.png, panels_bookmarks.png and panels_actiontree.png (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
python3 - "$work/twelve.pdf" <<'PY'
import sys
n = 12
objs = ["<< /Type /Catalog /Pages 2 0 R /Outlines %d 0 R /PageMode /UseOutlines >>" % (4 + 2 * n),
        "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join("%d 0 R" % (4 + 2 * i) for i in range(n)), n),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>"]
for i in range(n):
    box = "[0 0 842 595]" if i == 4 else "[0 0 595 842]"
    rot = " /Rotate 90" if i == 7 else ""
    objs.append("<< /Type /Page /Parent 2 0 R /MediaBox %s%s /Contents %d 0 R /Resources << /Font << /F1 3 0 R >> >> >>" % (box, rot, 5 + 2 * i))
    body = ("0.2 0.4 0.8 rg 40 40 200 120 re f BT /F1 120 Tf 0 g 200 400 Td (%d) Tj ET "
            "BT /F1 28 Tf 60 760 Td (Chapter %d) Tj ET" % (i + 1, i + 1))
    objs.append(("<< /Length %d >>\nstream\n%s\nendstream" % (len(body), body)))
base = 4 + 2 * n
page = lambda i: 4 + 2 * i
# Outline: Introduction; Part I [Chapter 1 [Section 1.1, Section 1.2], Chapter 2]; Part II [Chapter 3]; Index
items = [("Introduction", None, 0, 0, 0), ("Part I", None, 1, 2, 0), ("Chapter 1", 1, 1, 0, 0),
         ("Section 1.1", 2, 2, 0, 0), ("Section 1.2", 2, 3, 1, 0), ("Chapter 2", 1, 4, 0, 0),
         ("Part II", None, 6, 2, 1), ("Chapter 3", 6, 7, 0, 0), ("Index", None, 11, 1, 0)]
num = lambda k: base + 1 + k
kids = {}
for k, it in enumerate(items):
    kids.setdefault(it[1], []).append(k)
root_kids = kids[None]
objs.append("<< /Type /Outlines /First %d 0 R /Last %d 0 R /Count %d >>" % (num(root_kids[0]), num(root_kids[-1]), len(items)))
for k, (title, parent, pg, flags, col) in enumerate(items):
    sib = kids[parent]
    i = sib.index(k)
    d = "<< /Title (%s) /Parent %d 0 R /Dest [%d 0 R /Fit]" % (title, num(parent) if parent is not None else base, page(pg))
    if i > 0: d += " /Prev %d 0 R" % num(sib[i - 1])
    if i + 1 < len(sib): d += " /Next %d 0 R" % num(sib[i + 1])
    if k in kids:
        d += " /First %d 0 R /Last %d 0 R /Count %d" % (num(kids[k][0]), num(kids[k][-1]), len(kids[k]))
    if flags: d += " /F %d" % flags
    if col: d += " /C [0.8 0.1 0.1]"
    if title == "Index":
        d = d.replace(" /Dest [%d 0 R /Fit]" % page(pg), " /A << /S /URI /URI (https://example.invalid/index) /Next << /S /Named /N /NextPage >> >>")
    objs.append(d + " >>")
out = b"%PDF-1.4\n"; offs = []
for i, o in enumerate(objs):
    offs.append(len(out))
    out += ("%d 0 obj\n%s\nendobj\n" % (i + 1, o)).encode()
x = len(out)
out += ("xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)).encode()
out += b"".join(("%010d 00000 n \n" % o).encode() for o in offs)
out += ("trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, x)).encode()
open(sys.argv[1], "wb").write(out)
PY
cat > "$work/steps.sh" <<'SH'
sleep 1
"$grabber" --grab-screen "$picture"
focus_window || true
# The bookmarks tab sits under the pages tab at the window's left edge; then a bookmark.
xdotool mousemove 24 224 click 1
sleep 1.5
xdotool mousemove 120 250 click 1
sleep 1.5
"$grabber" --grab-screen "${picture%pages.png}bookmarks.png"
# The properties of the last bookmark, whose target is an action chain, from its context menu.
xdotool mousemove 94 373 click 3
sleep 1
xdotool key Up Return
sleep 1.5
xdotool mousemove 1130 420 click 1
sleep 1
"$grabber" --grab-screen "${picture%pages.png}actiontree.png"
SH
capture_program 1280x800 "$work/twelve.pdf" "$outdir/panels_pages.png" "$work/steps.sh"
echo "$outdir/panels_pages.png"
echo "$outdir/panels_bookmarks.png"
echo "$outdir/panels_actiontree.png"
