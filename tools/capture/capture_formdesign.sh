#!/usr/bin/env bash
# Screenshots of form design in the real program under a virtual X server, the mouse and keys
# going through the X server as a user's would: the properties side menu of a text field
# (its names and flags, and its look), of a radio button (group name, option and export
# names, the radio flags, selection and default), of the whole radio group and of the whole
# form (chosen in the form-fields panel), the actions editor (its triggers, the kinds of
# action it makes and a form reset with its field choice) and the choice-entries editor, the
# text of a text field in its dialog, the captions of a push button and the button drawn
# hovered and pressed. The text field's page shows its position, size and turn.
#   tools/capture/capture_formdesign.sh [build-dir] [output-dir]
# Writes formdesign_*.png (default output folder build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$root/tools/capture/capture_lib.sh"

if [ "${1:-}" = "--inside" ]; then
  # Runs under xvfb-run: PROGRAM DOCUMENT OUTDIR LOG GRABBER
  program=$2 document=$3 outdir=$4 log=$5 grabber=$6
  capture_session_start "$program" "$document" "$log"
  grab() { sleep 0.8; "$grabber" --grab-screen "$outdir/formdesign_$1.png"; }
  # The screen is 1280 x 900; the window fills it and the ribbon's places are fixed there.
  xdotool mousemove 344 652 click 1         # the hint about highlighted fields
  sleep 0.3
  xdotool mousemove 65 96 click 1           # View: Hand (Editor)
  sleep 0.5
  xdotool mousemove 530 245 click 1         # the text field; the properties open on the right
  grab props_text                           # (the page moves left to make room)
  xdotool mousemove 1049 227 click 1        # its Style tab: look, font, colours, alignment
  grab props_text_look
  xdotool mousemove 380 303 click 1         # the first radio button
  sleep 0.5
  xdotool mousemove 1115 227 click 1        # its Options tab
  grab props_radio
  xdotool mousemove 1190 227 click 1        # the Actions tab and its editor
  sleep 0.5
  xdotool mousemove 1215 259 click 1        # "..." beside the trigger count
  sleep 0.5
  xdotool mousemove 400 181 click 1         # "On activated", switched on by the link
  sleep 0.3
  xdotool mousemove 760 413 click 1
  grab actions_editor
  xdotool mousemove 850 356 click 1         # New: every kind of action
  grab actions_new_menu
  xdotool key Down Down Down Down Down Down Return   # a form reset and its field choice
  sleep 0.3
  xdotool mousemove 560 431 click 1         # "Reset selected fields"
  grab actions_reset
  xdotool key Escape
  sleep 0.5
  xdotool mousemove 450 365 click 1         # the combo box, its Options tab and the entries
  sleep 0.5
  xdotool mousemove 1115 227 click 1
  sleep 0.5
  xdotool mousemove 1105 820 click 1
  grab choice_editor
  xdotool key Escape
  sleep 0.5
  xdotool mousemove 530 245 click 1         # the text field again, its Options tab: the text
  sleep 0.5                                 # and the default text, each with its dialog
  xdotool mousemove 1115 227 click 1
  sleep 0.5
  xdotool mousemove 1205 259 click 1        # "..." beside the text
  sleep 0.5
  xdotool type "Jane Doe"
  grab edit_text_dialog
  xdotool key Return                        # the line shows the text, Apply is offered
  grab props_text_options
  xdotool mousemove 1200 877 click 1        # Revert
  sleep 0.5
  xdotool mousemove 660 245 click 1         # the push button, its Style tab: the captions for
  sleep 0.5                                 # the normal, hovered and pressed button
  xdotool mousemove 1049 227 click 1
  grab props_button_captions
  xdotool mousemove 24 313 click 1          # the form-fields panel: the form, then the group
  sleep 0.8
  xdotool mousemove 79 188 click 1
  grab props_form
  xdotool mousemove 111 222 click 1
  grab props_group
  xdotool mousemove 50 70 click 1           # View: Hand; the push button hovered and pressed
  sleep 0.5
  xdotool mousemove 640 245
  grab button_hovered
  xdotool mousedown 1
  grab button_pressed
  xdotool mouseup 1
  capture_session_end
  exit 0
fi

bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
capture_build zu_capture_shell PDFQuillmark2
capture_work
outdir=$(cd "$outdir" && pwd)
# A form made elsewhere: a text field, a radio group of two, a combo box and a push button
# with a caption for each of its faces.
python3 - "$work/form.pdf" <<'PY'
import sys
objs = {
    1: "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 6 0 R 13 0 R 14 0 R] /DA (/Helv 10 Tf 0 g) >> >>",
    2: "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    3: "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [5 0 R 7 0 R 8 0 R 13 0 R 14 0 R] /Contents 9 0 R "
       "/Resources << /Font << /F1 10 0 R >> >> >>",
    4: "<< /FT /Tx /T (CustomerName) /TU (Your full name) /Ff 2 /Kids [5 0 R] /DA (/Helv 11 Tf 0 g) >>",
    5: "<< /Type /Annot /Subtype /Widget /Parent 4 0 R /Rect [72 690 300 714] /P 3 0 R /F 4 "
       "/MK << /BC [0 0 1] /BG [1 1 0.8] >> >>",
    6: "<< /FT /Btn /Ff 49152 /T (Payment) /Kids [7 0 R 8 0 R] /V /Off >>",
    7: "<< /Type /Annot /Subtype /Widget /Parent 6 0 R /Rect [72 630 90 648] /P 3 0 R /F 4 /AS /Off "
       "/MK << /BC [0 0 0] >> /AP << /N << /Card 11 0 R /Off 12 0 R >> >> >>",
    8: "<< /Type /Annot /Subtype /Widget /Parent 6 0 R /Rect [150 630 168 648] /P 3 0 R /F 4 /AS /Off "
       "/MK << /BC [0 0 0] >> /AP << /N << /Cash 11 0 R /Off 12 0 R >> >> >>",
    10: "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    13: "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (Fruit) /Rect [72 560 250 580] /P 3 0 R /F 4 "
        "/Opt [[(a) (Apple)] [(p) (Pear)] (Plum)] /V (a) /DA (/Helv 10 Tf 0 g) /MK << /BC [0 0 0] >> >>",
    14: "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (Order) /Rect [330 690 450 714] /P 3 0 R /F 4 /H /P "
        "/DA (/Helv 11 Tf 0 g) /MK << /BC [0 0 0] /BG [0.85 0.9 1] /CA (Order) /RC (Order now) /AC (Ordered) >> >>",
}
streams = {
    9: ("", b"BT /F1 12 Tf 72 720 Td (Name:) Tj ET BT /F1 12 Tf 72 655 Td (Payment: card or cash) Tj ET "
            b"BT /F1 12 Tf 72 586 Td (Fruit:) Tj ET"),
    11: ("/Type /XObject /Subtype /Form /BBox [0 0 18 18]", b"0 g 4 4 10 10 re f"),
    12: ("/Type /XObject /Subtype /Form /BBox [0 0 18 18]", b""),
}
out = b"%PDF-1.7\n"
offs = {}
for n in range(1, 15):
    offs[n] = len(out)
    if n in objs:
        out += f"{n} 0 obj\n{objs[n]}\nendobj\n".encode()
    else:
        d, data = streams[n]
        out += f"{n} 0 obj\n<< {d} /Length {len(data)} >>\nstream\n".encode() + data + b"\nendstream\nendobj\n"
x = len(out)
out += b"xref\n0 15\n0000000000 65535 f \n" + b"".join(f"{offs[n]:010d} 00000 n \n".encode() for n in range(1, 15))
out += f"trailer\n<< /Size 15 /Root 1 0 R >>\nstartxref\n{x}\n%%EOF\n".encode()
open(sys.argv[1], "wb").write(out)
PY
QT_LOGGING_RULES="zu.startup.info=true" capture_xvfb 1280x900 bash "$root/tools/capture/capture_formdesign.sh" --inside \
  "$bdir/program/PDFQuillmark2" "$work/form.pdf" "$outdir" "$work/log" "$bdir/tests/shell/zu_capture_shell"
for f in props_text props_text_look props_radio actions_editor actions_new_menu actions_reset choice_editor props_text_options edit_text_dialog \
  props_button_captions props_form props_group button_hovered button_pressed; do
  echo "$outdir/formdesign_$f.png"
done
