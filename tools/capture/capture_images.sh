#!/usr/bin/env bash
# Screenshots of the new-document dialog with images, the scan options dialog (over SANE's
# test scanner, enabled in a private configuration folder), the image editor, and an image of
# a page with its context menu, edited in the image editor and applied, under a virtual X
# server.
#   tools/capture/capture_images.sh [build-dir] [output-dir]
# Writes images_to_pdf_dialog.png, scan_options_dialog.png, image_editor.png,
# image_context_menu.png, image_editor_from_page.png and image_edited_on_page.png (default:
# build/capture).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
cmake --build "$bdir" -j4 --target zu_capture_images
mkdir -p "$outdir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/runtime" "$work/sane" && chmod 700 "$work/runtime"
echo test > "$work/sane/dll.conf"
echo "number_of_devices 1" > "$work/sane/test.conf"
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb HOME="$work" XDG_RUNTIME_DIR="$work/runtime" \
  TMPDIR="$work" SANE_CONFIG_DIR="$work/sane" ZU_CAPTURE_DIR="$outdir" \
  xvfb-run -a -s "-screen 0 1280x800x24" "$bdir/tests/images/zu_capture_images"
