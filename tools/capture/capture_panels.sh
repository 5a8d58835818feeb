#!/usr/bin/env bash
# Screenshots of the comments panel with replies and review states, of the digital
# signatures panel over a file signed by a trusted test CA, of the link and bookmark
# properties and of the quick access page, in the main window under a virtual X server.
#   tools/capture/capture_panels.sh [build-dir] [output-dir]
# Writes panels_comments.png, panels_signatures.png, panels_link_properties.png,
# panels_bookmark_properties.png, panels_bookmark_action.png, panels_quick_access.png and
# panels_quick_menu.png (the pen tile's menu);
# default output folder build/capture.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
. "$root/tools/capture/capture_lib.sh"
capture_build zu_capture_panels
capture_work
capture_xvfb 1280x800 "$bdir/tests/panels/zu_capture_panels" "$outdir"
echo "$outdir/panels_comments.png"
echo "$outdir/panels_signatures.png"
for name in link_properties bookmark_properties bookmark_action quick_access quick_menu; do
  echo "$outdir/panels_$name.png"
done
