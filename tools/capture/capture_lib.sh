# The steps the capture scripts share, sourced by them once they have set $root (the source
# tree), $bdir (the build folder) and $outdir (where the pictures go).

# capture_build TARGET...: configures the build folder when it has no build yet and builds the
# targets.
capture_build() {
  if [ ! -f "$bdir/build.ninja" ]; then
    "$root/tools/build.sh" "$bdir"
  fi
  cmake --build "$bdir" -j4 --target "$@"
}

# capture_work: makes the output folder and a private work folder $work, removed on exit, that
# is HOME, the XDG folders and TMPDIR of everything started afterwards.
capture_work() {
  mkdir -p "$outdir"
  # Directly in /tmp whatever TMPDIR the caller has: the windows show the document's folder
  # (the File menu's document details wrap a longer one), and the runs click where the lines
  # lie with a folder of this length.
  work=$(mktemp -d /tmp/tmp.XXXXXXXXXX)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
  export HOME="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
    XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work"
}

# capture_xvfb SCREEN COMMAND...: runs the command on a virtual X server of SCREEN (such as
# 1280x800) pixels.
capture_xvfb() {
  local screen=$1
  shift
  env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${screen}x24" "$@"
}

# capture_program SCREEN DOCUMENT PICTURE [STEPS [LOG]]: the real program on the document on a
# virtual X server, through run_program.sh (which takes the picture, or runs the steps).
capture_program() {
  local screen=$1 document=$2 picture=$3 steps=${4:-} log=${5:-$work/log}
  QT_LOGGING_RULES="zu.startup.info=true" capture_xvfb "$screen" bash "$root/tools/capture/run_program.sh" \
    "$bdir/program/PDFQuillmark2" "$document" "$picture" "$log" "$bdir/tests/shell/zu_capture_shell" \
    ${steps:+"$steps"}
}

# capture_text_pdf PATH TOP LINE...: one A4 page of lines in Helvetica, 30 points apart from
# TOP down, the first 20 points high and the others 14.
capture_text_pdf() {
  PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/tools/capture" python3 - "$@" <<'PY'
import sys
from capture_pdf import write_pdf
top = int(sys.argv[2])
lines = sys.argv[3:]
content = "".join(f"BT /F1 {20 if i == 0 else 14} Tf 72 {top - 30 * i} Td ({t}) Tj ET\n" for i, t in enumerate(lines)).encode()
objs = ["<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        None,
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
write_pdf(sys.argv[1], objs, content)
PY
}

# capture_session_start PROGRAM DOCUMENT LOG: starts the program in a session of its own (the
# program ends its process group when it quits) and waits until its first page is painted, 15
# seconds at most; $pid is the program.
capture_session_start() {
  setsid "$1" "$2" 2> "$3" &
  pid=$!
  for _ in $(seq 150); do
    grep -q "first page painted" "$3" && break
    sleep 0.1
  done
  sleep 1
}

# capture_session_end: asks the program started by capture_session_start to end; a changed
# document may hold it at its save question, so after five seconds it is killed.
capture_session_end() {
  kill -TERM "$pid"
  for _ in $(seq 50); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
}
