#!/usr/bin/env bash
# Screenshot of the real program with a text box being edited, under a virtual X server: the
# "Edit" tab's "Text area" tool drags a box on the page, text is typed into it, a word is
# selected with the keyboard.
#   tools/capture/capture_textbox.sh [build-dir] [output-dir] [steps: edit-tab-x y text-area-x y drag x1 y1 x2 y2]
# Writes textbox_editing.png (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
steps=${3:-"338 44 178 95 472 270 800 400"}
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
python3 - "$work/letter.pdf" <<'PY'
import sys
lines = ["Letter to the scriptorium", "Please add your notes in the box below."]
content = "".join(f"BT /F1 {20 if i == 0 else 14} Tf 72 {760 - 30 * i} Td ({t}) Tj ET\n" for i, t in enumerate(lines)).encode()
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
cat > "$work/run.sh" <<'SH'
set -eu
program=$1 document=$2 outdir=$3 log=$4 grabber=$5
read -r tx ty ax ay x1 y1 x2 y2 <<< "$6"
"$program" "$document" 2> "$log" &
pid=$!
for _ in $(seq 100); do
  grep -q "first page painted" "$log" && break
  sleep 0.1
done
sleep 1
window=$(xdotool search --name "PDF Quillmark Plus 2$" | head -1)
xdotool windowfocus --sync "$window"
"$grabber" --grab-screen "$outdir/textbox_start.png"
if [ "$tx" != 0 ]; then
  xdotool mousemove "$tx" "$ty" click 1
  sleep 0.7
  "$grabber" --grab-screen "$outdir/textbox_edit_tab.png"
fi
if [ "$ax" != 0 ]; then
  xdotool mousemove "$ax" "$ay" click 1
  sleep 0.5
  xdotool mousemove "$x1" "$y1" mousedown 1
  for f in 0.25 0.5 0.75 1; do
    xdotool mousemove "$(python3 -c "print(int($x1 + ($x2 - $x1) * $f))")" "$(python3 -c "print(int($y1 + ($y2 - $y1) * $f))")"
    sleep 0.1
  done
  xdotool mouseup 1
  sleep 0.7
  xdotool type --delay 40 "Notes on the quill: cut fresh each week."
  xdotool key Return
  xdotool type --delay 40 "Ink from oak galls."
  sleep 0.3
  xdotool key ctrl+Home shift+ctrl+Right shift+ctrl+Right
  sleep 0.8
  "$grabber" --grab-screen "$outdir/textbox_editing.png"
fi
kill -TERM "$pid"
wait "$pid" || true
SH
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="zu.startup.info=true" \
  xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/run.sh" \
  "$bdir/program/PDFQuillmark2" "$work/letter.pdf" "$outdir" "$work/log" \
  "$bdir/tests/shell/zu_capture_shell" "$steps"
echo "$outdir/textbox_editing.png"
