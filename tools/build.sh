#!/usr/bin/env bash
# Configures and builds PDFQuillmark2 with CMake and Ninja.
#   tools/build.sh [build-dir] [extra cmake options...]
# Defaults: build dir "build" in the checkout, Release.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bdir=${1:-$root/build}
shift || true
# ccache: paths under the checkout are hashed relative to it, so that another clone of
# the repository (CI) hits the same cache entries.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-include_file_mtime,include_file_ctime,time_macros}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-10G}
jobs=$(nproc)
if [ ! -f "$bdir/build.ninja" ]; then
  cmake -S "$root" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
elif [ "$#" -gt 0 ]; then
  cmake "$bdir" "$@"
fi
cmake --build "$bdir" -j "$jobs"
