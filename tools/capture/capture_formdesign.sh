#!/usr/bin/env bash
# Screenshots of form design in the main window under a virtual X server: the properties
# side menu of a text field and of a radio group, the actions editor and the choice-entries
# editor.
#   tools/capture/capture_formdesign.sh [build-dir] [output-dir]
# Writes formdesign_*.png; default output folder build/capture.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
cmake --build "$bdir" -j5 --target zu_capture_formdesign
mkdir -p "$outdir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export HOME="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
  XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work"
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" "$bdir/tests/panels/zu_capture_formdesign" "$outdir"
for f in props_text props_radio actions_editor choice_editor; do echo "$outdir/formdesign_$f.png"; done
