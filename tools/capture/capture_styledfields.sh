#!/usr/bin/env bash
# A screenshot of the real program showing a form in the styled look: every field kind
# drawn by the PDF layer, with Latin, Greek, Cyrillic and Chinese values.
#   tools/capture/capture_styledfields.sh [build-dir] [output-dir]
# Writes styled_fields.png (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
if [ ! -f "$bdir/build.ninja" ]; then
  "$root/tools/build.sh" "$bdir"
fi
cmake --build "$bdir" -j8 --target zu_make_styled_form zu_capture_shell PDFQuillmark2
mkdir -p "$outdir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export HOME="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
  XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work"
"$bdir/tests/pdf/annot/zu_make_styled_form" "$work/styled_form.pdf"
cat > "$work/run_program.sh" <<'INNER'
set -eu
program=$1 document=$2 picture=$3 log=$4 grabber=$5
"$program" "$document" 2> "$log" &
pid=$!
for _ in $(seq 100); do
  grep -q "first page painted" "$log" && break
  sleep 0.1
done
sleep 1
"$grabber" --grab-screen "$picture"
kill -TERM "$pid"
wait "$pid" || true
INNER
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="zu.startup.info=true" \
  xvfb-run -a -s "-screen 0 1280x1000x24" bash "$work/run_program.sh" \
  "$bdir/program/PDFQuillmark2" "$work/styled_form.pdf" "$outdir/styled_fields.png" "$work/log" \
  "$bdir/tests/app/zu_capture_shell"
echo "$outdir/styled_fields.png"
