#!/usr/bin/env bash
# Fetches real manuals into the cache, for the benchmarks: R's refman.pdf (r-doc-pdf),
# octave.pdf (octave-doc) and gnuplot.pdf (gnuplot-doc), unpacked from the Debian packages
# with apt-get download and dpkg-deb -x; nothing is installed.
#   tools/bench/fetch-manuals.sh        prints the folder that holds the three files
# Idempotent: manuals already in the cache are kept.
set -euo pipefail
CACHE=${PDFQ_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pdfquillmark2}
dest="$CACHE/manuals"
mkdir -p "$dest"

# package, file name, where the package puts it (a pattern for find)
manuals=(
  "r-doc-pdf refman.pdf */refman.pdf"
  "octave-doc octave.pdf */octave.pdf*"
  "gnuplot-doc gnuplot.pdf */gnuplot.pdf*"
)

for entry in "${manuals[@]}"; do
  read -r package name pattern <<<"$entry"
  if [ -s "$dest/$name" ]; then
    continue
  fi
  work=$(mktemp -d)
  chmod 755 "$work"  # apt downloads as its own user when it can
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && apt-get download -qq "$package" >/dev/null)
  dpkg-deb -x "$work"/"$package"_*.deb "$work/root"
  found=$(find "$work/root" -path "$pattern" -type f | head -n 1)
  if [ -z "$found" ]; then
    echo "$package holds no $name" >&2
    exit 1
  fi
  case "$found" in
    *.gz) gzip -dc "$found" >"$dest/$name.part" ;;
    *) cp "$found" "$dest/$name.part" ;;
  esac
  mv "$dest/$name.part" "$dest/$name"
  rm -rf "$work"
  trap - EXIT
done
echo "$dest"
