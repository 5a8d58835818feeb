#!/usr/bin/env bash
# Sets everything up, builds, and starts PDFQuillmark2 with the given files.
#   tools/start.sh [file.pdf ...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh" "$root/build"
exec "$root/build/program/PDFQuillmark2" "$@"
