#!/usr/bin/env bash
# Screenshot of the real program placing a photograph with the image tool, under a virtual X
# server: the "Edit" tab's "Image" tool, a click on the page, the photograph's path typed into
# the file dialog. The photograph is a JPEG of an upright page whose EXIF tag (8) says it is to
# be shown turned a quarter to the left, as photo viewers show it: it lands turned so, its text
# reading upwards (a JPEG stored as its bare data would stand upright). The document is then
# saved with Ctrl+S and the saved file's images are listed (pdfimages -list): one JPEG of the
# turned size.
#   tools/capture/capture_imagekept.sh [build-dir] [output-dir] [steps: edit-tab-x y image-x y page-x y]
# Writes image_placed_turned.png and image_placed_saved.txt (default: build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
steps=${3:-"338 44 1023 95 640 450"}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_shell PDFQuillmark2
capture_work
capture_text_pdf "$work/album.pdf" 760 "Photo album" "The photograph was taken with the camera held upright."
# The photograph: a page with a title drawn as a JPEG of 72 dots an inch, with the EXIF tag.
capture_text_pdf "$work/photo.pdf" 700 "UPRIGHT" "This line reads from left to right."
pdftoppm -jpeg -r 30 -f 1 -l 1 -singlefile "$work/photo.pdf" "$work/flat"
python3 - "$work/flat.jpg" "$work/photo.jpg" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
# The JFIF density: 72 dots an inch both ways, so that a pixel is a point.
assert data[6:11] == b"JFIF\x00"
data[13:18] = b"\x01" + struct.pack(">HH", 72, 72)
data = bytes(data)
tiff = b"MM\x00*" + struct.pack(">I", 8) + struct.pack(">H", 1)
tiff += struct.pack(">HHI", 0x0112, 3, 1) + struct.pack(">HH", 8, 0) + struct.pack(">I", 0)
app1 = b"Exif\x00\x00" + tiff
segment = b"\xff\xe1" + struct.pack(">H", len(app1) + 2) + app1
open(sys.argv[2], "wb").write(data[:2] + segment + data[2:])
PY
cat > "$work/steps.sh" <<'SH'
read -r tx ty ix iy px py <<< "$STEPS"
focus_window
xdotool mousemove "$tx" "$ty" click 1
sleep 0.7
xdotool mousemove "$ix" "$iy" click 1
sleep 0.5
xdotool mousemove "$px" "$py" click 1
sleep 1.5
# The image file dialog has the keyboard in its file name field.
xdotool type --delay 20 "$PHOTO"
xdotool key Return
sleep 2
# A click beside the page takes the selection off the new picture.
xdotool mousemove 1000 740 click 1
sleep 0.5
xdotool mousemove 5 790
sleep 0.5
"$grabber" --grab-screen "$OUTDIR/image_placed_turned.png"
focus_window
xdotool key ctrl+s
sleep 3
SH
STEPS="$steps" OUTDIR="$outdir" PHOTO="$work/photo.jpg" \
  capture_program 1280x800 "$work/album.pdf" "$outdir/image_placed_turned.png" "$work/steps.sh"
pdfimages -list "$work/album.pdf" > "$outdir/image_placed_saved.txt"
cat "$outdir/image_placed_saved.txt"
echo "$outdir/image_placed_turned.png $outdir/image_placed_saved.txt"
