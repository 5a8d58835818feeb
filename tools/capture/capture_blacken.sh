#!/usr/bin/env bash
# Screenshots of the real program blackening a line, under a virtual X server: the blacken
# tool (Start -> Blackening -> "Blacken text") is picked in the ribbon, and the mouse drags
# over the second line of the page. The selected characters leave the page and black boxes
# take their place.
#   tools/capture/capture_blacken.sh [build-dir] [output-dir] [tool: x y] [drag: x1 y1 x2 y2]
# Writes blacken_before.png and blacken_line.png (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
tool=${3:-"1188 575"}
drag=${4:-"514 257 625 258"}
if [ ! -f "$bdir/build.ninja" ]; then
  "$root/tools/build.sh" "$bdir"
fi
cmake --build "$bdir" -j4 --target zu_capture_shell PDFQuillmark2
mkdir -p "$outdir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export HOME="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
  XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work"
python3 - "$work/minutes.pdf" <<'PY'
import sys
lines = ["Minutes of the board meeting",
         "Account 4711-0815 of Jane Roe holds the reserve",
         "The reserve covers the costs of the coming year",
         "and the board thanks the treasurer for the report."]
content = "".join(f"BT /F1 {20 if i == 0 else 14} Tf 72 {740 - 30 * i} Td ({t}) Tj ET\n" for i, t in enumerate(lines)).encode()
objs = ["<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        None,
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
out = b"%PDF-1.4\n"; offs = []
for i, o in enumerate(objs):
    offs.append(len(out))
    if o is None:
        out += f"{i+1} 0 obj\n<< /Length {len(content)} >>\nstream\n".encode() + content + b"\nendstream\nendobj\n"
    else:
        out += f"{i+1} 0 obj\n{o}\nendobj\n".encode()
x = len(out)
out += f"xref\n0 {len(objs)+1}\n0000000000 65535 f \n".encode() + b"".join(f"{o:010d} 00000 n \n".encode() for o in offs)
out += f"trailer\n<< /Size {len(objs)+1} /Root 1 0 R >>\nstartxref\n{x}\n%%EOF\n".encode()
open(sys.argv[1], "wb").write(out)
PY
cat > "$work/steps.sh" <<'SH'
read -r tx ty <<< "$TOOL"
read -r x1 y1 x2 y2 <<< "$DRAG"
window=$(xdotool search --name "PDF Quillmark Plus 2$" | head -1)
xdotool windowfocus --sync "$window"
sleep 0.5
"$grabber" --grab-screen "$OUTDIR/blacken_before.png"
if [ "$tx" != 0 ]; then
  xdotool mousemove "$tx" "$ty" click 1
  sleep 0.5
  xdotool mousemove "$x1" "$y1" mousedown 1
  for f in 0.25 0.5 0.75 1; do
    xdotool mousemove "$(python3 -c "print(int($x1 + ($x2 - $x1) * $f))")" "$(python3 -c "print(int($y1 + ($y2 - $y1) * $f))")"
    sleep 0.1
  done
  xdotool mouseup 1
  sleep 1.5
  xdotool mousemove 5 790
  sleep 0.5
  "$grabber" --grab-screen "$OUTDIR/blacken_line.png"
fi
SH
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="zu.startup.info=true" \
  TOOL="$tool" DRAG="$drag" OUTDIR="$outdir" \
  xvfb-run -a -s "-screen 0 1280x800x24" bash "$root/tools/capture/run_program.sh" \
  "$bdir/program/PDFQuillmark2" "$work/minutes.pdf" "$outdir/blacken_before.png" "$work/log" \
  "$bdir/tests/shell/zu_capture_shell" "$work/steps.sh"
echo "$outdir/blacken_before.png $outdir/blacken_line.png"
