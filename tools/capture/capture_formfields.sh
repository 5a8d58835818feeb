#!/usr/bin/env bash
# Screenshots of the form-fields panel in the real program under a virtual X server, the mouse
# going through the X server as a user's would: a form with a field of every kind (a text
# field one level down, a radio group of two, a push button, a check box, a combo box, a list
# box and a signature field), the panel as opened with its tool bar and kind icons, a radio
# button of the second page chosen in the panel (brought into view and selected there), and
# the context menu of a field's row.
#   tools/capture/capture_formfields.sh [build-dir] [output-dir]
# Writes formfields_*.png (default output folder build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$root/tools/capture/capture_lib.sh"

if [ "${1:-}" = "--inside" ]; then
  # Runs under xvfb-run: PROGRAM DOCUMENT OUTDIR LOG GRABBER
  program=$2 document=$3 outdir=$4 log=$5 grabber=$6
  capture_session_start "$program" "$document" "$log"
  grab() { sleep 0.8; "$grabber" --grab-screen "$outdir/formfields_$1.png"; }
  # The screen is 1280 x 900; the window fills it and the side tabs' places are fixed there.
  xdotool mousemove 344 652 click 1         # the hint about highlighted fields
  sleep 0.3
  xdotool mousemove 24 313 click 1          # the form-fields tab of the left side menu
  grab panel
  xdotool mousemove 65 96 click 1           # View: Hand (Editor), which shows selected fields
  sleep 0.5
  xdotool mousemove 130 297 click 1         # the radio button of the second page: brought
  grab chosen                               # into view and selected there
  xdotool mousemove 100 373 click 3         # the combo box's row and the context menu
  grab context_menu
  xdotool key Escape
  capture_session_end
  exit 0
fi

bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
capture_build zu_capture_shell PDFQuillmark2
capture_work
outdir=$(cd "$outdir" && pwd)
python3 - "$work/form.pdf" <<'PY'
import sys
def widget(page, rect):
    return f"/Type /Annot /Subtype /Widget /F 4 /P {page} 0 R /Rect [{rect}] /MK << /BC [0 0 0] >> "
def states(on):
    return f"/AP << /N << /{on} 20 0 R /Off 21 0 R >> >> /AS /Off "
objs = {
    1: "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 7 0 R 10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] "
       "/DA (/Helv 10 Tf 0 g) >> >>",
    2: "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
    3: "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [6 0 R 8 0 R 10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] "
       "/Contents 15 0 R /Resources << /Font << /F1 16 0 R >> >> >>",
    4: "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [9 0 R] >>",
    5: "<< /T (person) /Kids [6 0 R] >>",
    6: "<< " + widget(3, "150 700 380 720") + "/FT /Tx /T (name) /Parent 5 0 R /DA (/Helv 10 Tf 0 g) >>",
    7: "<< /FT /Btn /Ff 49152 /T (payment) /Kids [8 0 R 9 0 R] /V /Off /Opt [(By card) (In cash)] >>",
    8: "<< " + widget(3, "150 660 168 678") + "/Parent 7 0 R " + states("0") + ">>",
    9: "<< " + widget(4, "150 700 168 718") + "/Parent 7 0 R " + states("1") + ">>",
    10: "<< " + widget(3, "150 600 270 624") + "/FT /Btn /Ff 65536 /T (send) /DA (/Helv 11 Tf 0 g) "
        "/MK << /BC [0 0 0] /BG [0.85 0.9 1] /CA (Send) >> >>",
    11: "<< " + widget(3, "150 560 168 578") + "/FT /Btn /T (agree) " + states("On") + ">>",
    12: "<< " + widget(3, "150 500 330 520") + "/FT /Ch /Ff 131072 /T (fruit) /Opt [(Apple) (Pear)] "
        "/DA (/Helv 10 Tf 0 g) >>",
    13: "<< " + widget(3, "150 400 330 470") + "/FT /Ch /T (fruits) /Opt [(Plum) (Fig) (Date)] /DA (/Helv 10 Tf 0 g) >>",
    14: "<< " + widget(3, "150 320 380 370") + "/FT /Sig /T (signature) >>",
    16: "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
}
streams = {
    15: ("", b"BT /F1 12 Tf 72 705 Td (Name:) Tj ET BT /F1 12 Tf 72 665 Td (Payment:) Tj ET "
             b"BT /F1 12 Tf 72 565 Td (I agree:) Tj ET BT /F1 12 Tf 72 505 Td (Fruit:) Tj ET "
             b"BT /F1 12 Tf 72 455 Td (Fruits:) Tj ET BT /F1 12 Tf 72 355 Td (Signature:) Tj ET"),
    20: ("/Type /XObject /Subtype /Form /BBox [0 0 18 18]", b"0 g 4 4 10 10 re f"),
    21: ("/Type /XObject /Subtype /Form /BBox [0 0 18 18]", b""),
}
count = 22
out = b"%PDF-1.7\n"
offs = {}
for n in range(1, count):
    offs[n] = len(out)
    if n in objs:
        out += f"{n} 0 obj\n{objs[n]}\nendobj\n".encode()
    elif n in streams:
        d, data = streams[n]
        out += f"{n} 0 obj\n<< {d} /Length {len(data)} >>\nstream\n".encode() + data + b"\nendstream\nendobj\n"
    else:
        out += f"{n} 0 obj\nnull\nendobj\n".encode()
x = len(out)
out += f"xref\n0 {count}\n0000000000 65535 f \n".encode() + b"".join(f"{offs[n]:010d} 00000 n \n".encode() for n in range(1, count))
out += f"trailer\n<< /Size {count} /Root 1 0 R >>\nstartxref\n{x}\n%%EOF\n".encode()
open(sys.argv[1], "wb").write(out)
PY
QT_LOGGING_RULES="zu.startup.info=true" capture_xvfb 1280x900 bash "$root/tools/capture/capture_formfields.sh" --inside \
  "$bdir/program/PDFQuillmark2" "$work/form.pdf" "$outdir" "$work/log" "$bdir/tests/shell/zu_capture_shell"
for f in panel chosen context_menu; do
  echo "$outdir/formfields_$f.png"
done
