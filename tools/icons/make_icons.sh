#!/usr/bin/env bash
# Writes the program's icons into resources/img: the SVG icons, then the few PNG files that
# forms and style sheets name, rendered from their SVG sources, and the images resource list.
#   tools/icons/make_icons.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
out="$root/resources/img"
python3 "$root/tools/icons/make_icons.py" "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++17 -fPIC -o "$tmp/svg2png" "$root/tools/icons/svg2png.cpp" $(pkg-config --cflags --libs Qt5Gui Qt5Svg)
QT_QPA_PLATFORM=offscreen "$tmp/svg2png" "$out/_png_sources/list.txt"
rm -rf "$out/_png_sources"
# Icons that another resource file of the program already provides keep that file.
python3 - "$root" "$out" <<'PY'
import glob, os, re, sys
root, out = sys.argv[1], sys.argv[2]
for qrc in glob.glob(os.path.join(root, "*", "*.qrc")):
    if qrc.endswith(os.path.join("widgets", "images.qrc")):
        continue
    text = open(qrc).read()
    for prefix, body in re.findall(r'<qresource prefix="([^"]*)">(.*?)</qresource>', text, re.S):
        for alias, source in re.findall(r'alias="([^"]*)">([^<]*)<', body):
            # A file of this folder that another list names stays.
            if "resources/img/" in source:
                continue
            path = (prefix.strip("/") + "/" + alias).split("img/", 1)
            if prefix.startswith("/img") and len(path) == 2 and os.path.exists(os.path.join(out, path[1])):
                os.remove(os.path.join(out, path[1]))
PY
# The resource list: every file under resources/img as ":img/<path>".
{
  echo '<!DOCTYPE RCC>'
  echo '<RCC version="1.0">'
  echo ' <qresource prefix="/img">'
  (cd "$out" && find . -type f \( -name '*.svg' -o -name '*.png' \) | sed 's#^\./##' | LC_ALL=C sort) |
    while read -r f; do echo "  <file alias=\"$f\">../resources/img/$f</file>"; done
  echo ' </qresource>'
  echo '</RCC>'
} > "$root/widgets/images.qrc"
echo "icons written to $out"
