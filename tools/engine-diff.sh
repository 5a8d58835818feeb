#!/usr/bin/env bash
# Writes an engine patch: the diff of edited copies against the engine as the patches
# before it (in name order) leave it.
#   tools/engine-diff.sh OUT.patch EDITED_ROOT path/in/engine.cpp [more paths...]
# EDITED_ROOT holds the edited files under their engine paths. OUT.patch names where the
# patch goes (pdf/doc/engine/, pdf/annot/engine/ or engine/patches/); every patch whose
# name sorts before it is applied to the base first. A path missing from the engine is a
# new file.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
. "$here/versions.sh"
engine="$CACHE/$ENGINE_CACHE_NAME/pdfium"
out=$1; edited=$2; shift 2
name=$(basename "$out")
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
for f in "$@"; do
  if [ -f "$engine/$f" ]; then mkdir -p "$base/$(dirname "$f")"; cp "$engine/$f" "$base/$f"; fi
done
patches=$( (ls "$root"/engine/patches/*.patch "$root"/pdf/doc/engine/*.patch "$root"/pdf/annot/engine/*.patch 2>/dev/null || true) \
           | awk -F/ '{print $NF"\t"$0}' | sort | cut -f2)
for p in $patches; do
  [[ "$(basename "$p")" < "$name" ]] || continue
  for f in $(sed -n 's|^+++ b/\([^[:space:]]*\).*|\1|p' "$p"); do
    if [ ! -f "$base/$f" ] && [ -f "$engine/$f" ]; then mkdir -p "$base/$(dirname "$f")"; cp "$engine/$f" "$base/$f"; fi
  done
  (cd "$base" && patch -p1 -s --batch -r - --no-backup-if-mismatch -i "$p") || { echo "earlier patch does not apply: $p" >&2; exit 1; }
done
: > "$out.tmp"
for f in "$@"; do
  old="$base/$f"; [ -f "$old" ] || old=/dev/null
  diff -u --label "a/$f" --label "b/$f" "$old" "$edited/$f" >> "$out.tmp" || true
done
mv "$out.tmp" "$out"
echo "wrote $out" >&2
