#!/usr/bin/env bash
# Screenshots of the real program's split and merge window under a virtual X server, driven
# as a user would: opened from the landing page, two inputs added through the file dialog
# (one encrypted, its password typed into the prompt), one split into groups of four pages,
# both linked to a new "merged" output, an entry dragged into another output, and the run.
#   tools/capture/capture_splitmerge.sh [build-dir] [output-dir]
# Writes split_merge_files.png, split_merge_dragged.png and split_merge_done.png (default:
# build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
mkdir -p "$work/docs"
python3 - "$work/docs" <<'PY'
import sys
def doc(path, n, rgb):
    objs = ["<< /Type /Catalog /Pages 2 0 R >>", None,
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    kids = []
    for i in range(n):
        kids.append(len(objs) + 1)
        objs.append(f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] "
                    f"/Resources << /Font << /F1 3 0 R >> >> /Contents {len(objs) + 2} 0 R >>")
        objs.append(f"{rgb} rg 72 600 200 100 re f BT /F1 48 Tf 72 720 Td (Page {i + 1}) Tj ET".encode())
    objs[1] = f"<< /Type /Pages /Kids [{' '.join(f'{k} 0 R' for k in kids)}] /Count {n} >>"
    out = b"%PDF-1.4\n"; offs = []
    for i, o in enumerate(objs):
        offs.append(len(out))
        if isinstance(o, bytes):
            out += f"{i + 1} 0 obj\n<< /Length {len(o)} >>\nstream\n".encode() + o + b"\nendstream\nendobj\n"
        else:
            out += f"{i + 1} 0 obj\n{o}\nendobj\n".encode()
    x = len(out)
    out += f"xref\n0 {len(objs) + 1}\n0000000000 65535 f \n".encode()
    out += b"".join(f"{o:010d} 00000 n \n".encode() for o in offs)
    out += f"trailer\n<< /Size {len(objs) + 1} /Root 1 0 R >>\nstartxref\n{x}\n%%EOF\n".encode()
    open(path, "wb").write(out)
doc(sys.argv[1] + "/report.pdf", 12, "0.2 0.4 0.8")
doc(sys.argv[1] + "/plain.pdf", 5, "0.8 0.3 0.2")
PY
qpdf --encrypt secret owner 256 -- "$work/docs/plain.pdf" "$work/docs/contract.pdf"
rm "$work/docs/plain.pdf"
cat > "$work/run.sh" <<'SH'
set -eu
program=$1 docs=$2 outdir=$3 log=$4 grabber=$5
"$program" 2> "$log" &
pid=$!
sleep 4
window=$(xdotool search --name "PDF Quillmark Plus 2$" | head -1)
xdotool windowfocus --sync "$window" || true
# The landing page's "Split & Merge" button; the tool opens centred on the 1280x800 screen.
xdotool mousemove 1003 310 click 1
sleep 2
# Input "Add": the file dialog takes the folder, then both names; the prompt the password.
xdotool mousemove 443 317 click 1
sleep 2
xdotool type --delay 20 "$docs/"
xdotool key Return
sleep 1
xdotool type --delay 20 '"report.pdf" "contract.pdf"'
xdotool key Return
sleep 2
xdotool type --delay 20 "secret"
xdotool key Return
sleep 2
# report.pdf split into groups of four pages.
xdotool mousemove 280 346 click 1
xdotool mousemove 607 511 click 1
sleep 1.5
xdotool key ctrl+a
xdotool type --delay 20 "4"
xdotool key Return
sleep 1
# Both inputs into a new "merged" output.
xdotool mousemove 280 346 click 1
xdotool keydown ctrl mousemove 280 362 click 1 keyup ctrl
xdotool mousemove 607 467 click 1
sleep 1
# The pencil beside the page range under the mouse.
xdotool mousemove 1000 362
sleep 1
"$grabber" --grab-screen "$outdir/split_merge_files.png"
# contract.pdf's entry of merged.pdf dragged onto the first output.
xdotool mousemove 700 474 mousedown 1
for y in 470 460 440 420 400 380 360 350 346; do
  xdotool mousemove 700 "$y"
  sleep 0.1
done
sleep 0.3
xdotool mouseup 1
sleep 1
xdotool mousemove 1000 600
sleep 0.5
"$grabber" --grab-screen "$outdir/split_merge_dragged.png"
# Process.
xdotool mousemove 990 691 click 1
sleep 4
"$grabber" --grab-screen "$outdir/split_merge_done.png"
kill -TERM "$pid"
wait "$pid" || true
SH
capture_xvfb 1280x800 bash "$work/run.sh" \
  "$bdir/program/PDFQuillmark2" "$work/docs" "$outdir" "$work/log" "$bdir/tests/shell/zu_capture_shell"
ls "$work/docs"
echo "$outdir/split_merge_files.png"
