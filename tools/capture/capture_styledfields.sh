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
. "$root/tools/capture/capture_lib.sh"
capture_build zu_make_styled_form zu_capture_shell PDFQuillmark2
capture_work
"$bdir/tests/pdf/annot/zu_make_styled_form" "$work/styled_form.pdf" "$work/engine_form.pdf"
for name in styled engine; do
  capture_program 1280x1000 "$work/${name}_form.pdf" "$outdir/${name}_fields.png"
  echo "$outdir/${name}_fields.png"
done
