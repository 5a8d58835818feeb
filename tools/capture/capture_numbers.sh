#!/usr/bin/env bash
# Screenshots of the real program's number texts under a comma and a point locale: the ribbon
# with the zoom box open and with the stroke-width drop-down open.
#   tools/capture/capture_numbers.sh [build-dir] [output-dir]
# Writes numbers_<locale>_ribbon.png (the View tab), numbers_<locale>_zoom.png (its zoom box
# open), numbers_<locale>_typedzoom.png (126.88% typed into it), numbers_<locale>_tab.png (the Comment tab), numbers_<locale>_widthmenu.png (the pen
# tool chosen) and numbers_<locale>_width.png (the stroke-width box open) for de_DE and en_US
# (default: build/capture). Qt takes the locale from LANG without it being installed on the
# machine; LC_ALL is cleared so that LANG counts. The places clicked (ZOOM_AT, ZOOM_EDIT_AT,
# TAB_AT, WIDTH_AT, WIDTH_BOX_AT, "x y" on a 1280x800 screen) can be given in the environment.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
export ZOOM_AT=${ZOOM_AT:-479 69} TAB_AT=${TAB_AT:-197 44} WIDTH_AT=${WIDTH_AT:-375 70} \
  WIDTH_BOX_AT=${WIDTH_BOX_AT:-829 95} ZOOM_EDIT_AT=${ZOOM_EDIT_AT:-430 69}
capture_text_pdf "$work/numbers.pdf" 760 "Numbers" "One number format in every field."
for lang in de_DE en_US; do
  # A zoom typed with the locale's decimal separator.
  if [ "$lang" = de_DE ]; then export typed_zoom="126,88"; else export typed_zoom="126.88"; fi
  rm -rf "${work:?}/config" "${work:?}/data"
  cat > "$work/steps.sh" <<STEPS
openbox >/dev/null 2>&1 &
sleep 1
focus_window
"\$grabber" --grab-screen "$outdir/numbers_${lang}_ribbon.png"
xdotool mousemove \$ZOOM_AT click 1
sleep 1
"\$grabber" --grab-screen "$outdir/numbers_${lang}_zoom.png"
xdotool key Escape
sleep 0.5
xdotool mousemove \$ZOOM_EDIT_AT click --repeat 3 1
xdotool type --delay 50 "\$typed_zoom"
xdotool key Return
sleep 1
"\$grabber" --grab-screen "$outdir/numbers_${lang}_typedzoom.png"
xdotool mousemove \$TAB_AT click 1
sleep 1
"\$grabber" --grab-screen "$outdir/numbers_${lang}_tab.png"
xdotool mousemove \$WIDTH_AT click 1
sleep 1
"\$grabber" --grab-screen "$outdir/numbers_${lang}_widthmenu.png"
xdotool mousemove \$WIDTH_BOX_AT click 1
sleep 1
"\$grabber" --grab-screen "$outdir/numbers_${lang}_width.png"
STEPS
  (
    unset LC_ALL LC_NUMERIC LANGUAGE
    export LANG="$lang.UTF-8"
    capture_program 1280x800 "$work/numbers.pdf" "$outdir/numbers_${lang}_ribbon.png" \
      "$work/steps.sh" "$work/log_$lang"
  )
done
ls "$outdir"/numbers_*.png
