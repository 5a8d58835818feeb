#!/usr/bin/env bash
# Starts the real program again and again under one Xvfb server with a window manager, and
# presses one key right after each start's first page is painted: Ctrl+Q, which ends the
# program only when its main window has the keyboard. Counts the starts whose key was lost.
#   tools/bench/startkeys.sh [STARTS] [PROGRAM]
# Defaults: 200 starts of build/program/PDFQuillmark2. Exits 1 when any key was lost.
# Without the window manager (openbox) the starts run on the bare server. Each start gets its
# own HOME, XDG folders and TMPDIR.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
starts=${1:-200}
program=${2:-${PDFQ_BUILD:-$root/build}/program/PDFQuillmark2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/doc.pdf" <<'PY'
import sys
content = b"BT /F1 24 Tf 72 700 Td (One key after the start) Tj ET\n"
objs = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        b"/Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"endstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
out = bytearray(b"%PDF-1.4\n")
offsets = []
for i, body in enumerate(objs, 1):
    offsets.append(len(out))
    out += b"%d 0 obj\n" % i + body + b"\nendobj\n"
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
for o in offsets:
    out += b"%010d 00000 n \n" % o
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)
open(sys.argv[1], "wb").write(out)
PY
cat > "$work/inner.sh" <<'INNER'
set -u
program=$1 document=$2 starts=$3 work=$4
wm=
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
else
  echo "no window manager installed: the starts run on the bare server"
fi
lost=0
for n in $(seq "$starts"); do
  home="$work/run$n"
  mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" TMPDIR="$home" \
    QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="zu.startup.info=true" \
    "$program" "$document" 2> "$home/log" &
  pid=$!
  painted=0
  for _ in $(seq 600); do
    if grep -q "first page painted" "$home/log" 2>/dev/null; then painted=1; break; fi
    sleep 0.05
  done
  [ "$painted" = 1 ] || echo "start $n: no first page after 30 s"
  xdotool key ctrl+q
  ended=0
  for _ in $(seq 300); do
    if ! kill -0 "$pid" 2>/dev/null; then ended=1; break; fi
    sleep 0.05
  done
  if [ "$ended" = 0 ]; then
    lost=$((lost + 1))
    focus=$(xdotool getwindowfocus 2>/dev/null || echo 0)
    echo "start $n: the key was lost; the keyboard was with $focus [$(xdotool getwindowname "$focus" 2>/dev/null)]"
    if [ -n "${STARTKEYS_DEBUG:-}" ]; then
      for w in $(xdotool search --name "Quillmark" 2>/dev/null); do
        echo "  window $w [$(xdotool getwindowname "$w")] $(xwininfo -id "$w" | grep -E 'Map State' | tr -s ' ') parent $(xwininfo -id "$w" -children | grep Parent | tr -s ' ')"
      done
      xdotool key ctrl+q; sleep 2
      kill -0 "$pid" 2>/dev/null && echo "  a second key 2 s later is lost too" || echo "  a second key 2 s later is taken"
    fi
    kill -TERM "$pid" 2>/dev/null || true
    sleep 1
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
  rm -rf "$home"
done
[ -n "$wm" ] && kill "$wm" 2>/dev/null
echo "$((starts - lost)) passed, $lost failed"
[ "$lost" = 0 ]
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/inner.sh" "$program" "$work/doc.pdf" "$starts" "$work"
