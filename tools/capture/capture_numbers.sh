#!/usr/bin/env bash
# Screenshots of the real program's number texts under a comma and a point locale: the ribbon
# with the zoom box open and with the stroke-width drop-down open.
#   tools/capture/capture_numbers.sh [build-dir] [output-dir]
# Writes numbers_<locale>_ribbon.png, numbers_<locale>_zoom.png and numbers_<locale>_width.png
# for de_DE and en_US (default: build/capture). Qt takes the locale from LANG without it being
# installed on the machine; LC_ALL is cleared so that LANG counts.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
capture_text_pdf "$work/numbers.pdf" 760 "Numbers" "One number format in every field."
for lang in de_DE en_US; do
  rm -rf "${work:?}/config" "${work:?}/data"
  cat > "$work/steps.sh" <<STEPS
openbox >/dev/null 2>&1 &
sleep 1
focus_window
"\$grabber" --grab-screen "$outdir/numbers_${lang}_ribbon.png"
if [ -n "\${ZOOM_AT:-}" ]; then
  xdotool mousemove \$ZOOM_AT click 1
  sleep 1
  "\$grabber" --grab-screen "$outdir/numbers_${lang}_zoom.png"
  xdotool key Escape
  sleep 0.5
fi
if [ -n "\${TAB_AT:-}" ]; then
  xdotool mousemove \$TAB_AT click 1
  sleep 1
  "\$grabber" --grab-screen "$outdir/numbers_${lang}_tab.png"
fi
if [ -n "\${WIDTH_AT:-}" ]; then
  xdotool mousemove \$WIDTH_AT click 1
  sleep 1
  "\$grabber" --grab-screen "$outdir/numbers_${lang}_widthmenu.png"
fi
if [ -n "\${WIDTH_BOX_AT:-}" ]; then
  xdotool mousemove \$WIDTH_BOX_AT click 1
  sleep 1
  "\$grabber" --grab-screen "$outdir/numbers_${lang}_width.png"
fi
STEPS
  env -u LC_ALL -u LC_NUMERIC LANG="$lang.UTF-8" \
    capture_program 1280x800 "$work/numbers.pdf" "$outdir/numbers_${lang}_ribbon.png" \
    "$work/steps.sh" "$work/log_$lang"
done
ls "$outdir"/numbers_*.png
