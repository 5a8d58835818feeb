#!/usr/bin/env bash
# Start-up and page turning measured on screen, ours beside the peer viewers that are installed
# and beside the raw engine's render loop: one Xvfb server with a window manager, the manuals
# of fetch-manuals.sh, bench_onscreen's alternated runs (start to first page, 50 Page Downs in
# a burst and 50 paced; --busy 2 runs two busy loops beside).
#   tools/bench/onscreen.sh [--install-peers] [bench_onscreen options...] [FILE...]
# With --install-peers the peer viewers (Okular, qpdfview, MuPDF's viewer) are installed first;
# they serve this benchmark only. Without files the three manuals are measured.
# Expects a build in build/ (tools/build.sh).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bench=${PDFQ_BUILD:-$root/build}/tests/shell/bench_onscreen
if [ "${1:-}" = "--install-peers" ]; then
  shift
  SUDO=
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    okular qpdfview mupdf >/dev/null
fi
[ -x "$bench" ] || cmake --build "${PDFQ_BUILD:-$root/build}" --target bench_onscreen
options=() files=()
while [ $# -gt 0 ]; do
  case $1 in
    --runs|--turns|--pace|--burst-pace|--busy|--home|--only|--also) options+=("$1" "$2"); shift 2 ;;
    *) files+=("$1"); shift ;;
  esac
done
if [ ${#files[@]} -eq 0 ]; then
  manuals=$("$root/tools/bench/fetch-manuals.sh")
  files=("$manuals/refman.pdf" "$manuals/octave.pdf" "$manuals/gnuplot.pdf")
fi
inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat > "$inner" <<'INNER'
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$@"
kill "$wm" 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$inner" "$bench" "${options[@]}" "${files[@]}"
