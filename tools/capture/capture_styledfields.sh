#!/usr/bin/env bash
# Screenshots of the real program showing forms: styled_fields.png, every field kind in
# the styled look drawn by the PDF layer, with Latin, Greek, Cyrillic and Chinese values;
# engine_fields.png, text, combo and list fields in the engine's look, drawn when the page
# loads, with rounded, square, dashed and beveled borders.
#   tools/capture/capture_styledfields.sh [build-dir] [output-dir]
# Writes the PNG files into output-dir (default: build/capture).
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
"$bdir/tests/pdf/annot/zu_make_styled_form" "$work/styled_form.pdf" "$work/engine_form.pdf"
for name in styled engine; do
  env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="zu.startup.info=true" \
    xvfb-run -a -s "-screen 0 1280x1000x24" bash "$root/tools/capture/run_program.sh" \
    "$bdir/program/PDFQuillmark2" "$work/${name}_form.pdf" "$outdir/${name}_fields.png" \
    "$work/log" "$bdir/tests/shell/zu_capture_shell"
  echo "$outdir/${name}_fields.png"
done
