#!/usr/bin/env bash
# The real program under a virtual X server with a window manager (openbox), driven with
# xdotool as a user does, one fresh run (own HOME, XDG folders, TMPDIR and X display) per check:
#   headline  Advanced > Mark headline dragged over a line: the line shows in its group's colour
#             at once and after saving and opening the file again; Erase headline takes it away.
#   print     a print of a PDF without a title that the printer refuses: the message names the
#             file (a private print service with a queue that rejects jobs, tests/print/with_cups.sh).
#   keys      Ctrl and "+" zooms in and Ctrl+Shift+- turns the page left on a US layout.
#   alert     a script's alert when the document opens (scripts allowed in the settings): the
#             page thumbnails are drawn after the alert is answered, with no input after it.
#   updates   Start > Check for updates opens the Updates window centred over the main window.
#   formclick Page Down twice to a page with a text field, a click into the field, typing, a
#             click beside it and Ctrl+S: the saved file holds the typed value.
#   fieldkeys a new note's pop-up editor, the zoom box, the page box and the search box each get
#             typing, Ctrl+Z, Ctrl+Y and Ctrl+A from the keyboard: the fields are edited, the
#             note (the document's last undo step) stays, saved with the text typed last.
#   tocclose  a headline marked on a document of 4,000 pages, Generate, and once the window of
#             the headlines' collecting shows, Ctrl+W while it shows, No: no options window
#             opens for the closed document, the program and the other one go on. A Ctrl+W the
#             window was not seen around fails "cannot judge".
#   submitask a click on a button whose script submits the form (scripts allowed): while the
#             question before the submission is up, the page behind it shows its blue; Return
#             answers No.
#   linkscript Links panel > Properties of a link whose action is an empty script, the script
#             action chosen, "..." clicked, a script typed into the JavaScript Editor, OK, Apply
#             and Ctrl+S: the saved file holds the typed script, and a click on the link runs it.
#   ribbonkeys a text box drawn and typed into, clicks on the View and the Edit tab, a family
#             clicked in the font chooser's list and one picked with its filter, Down and Return,
#             typing after each and Ctrl+S: the saved page has every letter, in the picked faces.
#   headerrun on R's reference manual (2,415 pages; the build names it, USERRUNS_MANUAL): Edit >
#             Header typed, Alt+1, and once the run's progress window shows a click on the page
#             beside it and Ctrl+S: the saved file holds the header on its first and last page
#             and the title no "*"; then Ctrl+Z three times, Ctrl+Y three times and Ctrl+S, 30 ms
#             apart, all after the first while its run's window shows: the saved file still has
#             the header. A click or key that the run's window was not seen around fails
#             "cannot judge".
#   copyrun   on the manual: a text box typed on the first page, Select all, Ctrl+C, and once the
#             copy's progress window shows a click on the page, Page Down and Ctrl+S: the copy
#             is on the clipboard, the view shows page 2, the saved file holds the typed text.
#   saverun   on the manual: a text box typed on the first page, Ctrl+S, and while the save runs
#             (the title keeps its "*") Page Down: the view shows page 2 before the save ends,
#             and after it, once; the saved file holds the typed text.
#   handoverquit on the manual: Edit > Header typed, Alt+1, and once the run's window shows a second
#             start hands a file over and Ctrl+Q follows: after the run the file opens, the save
#             question comes, and No ends the program.
#   securitykeys File > the planned security's "[ edit ]", Set new password, a wrong password
#             typed, Ctrl+A and the right one typed over it, the repeat, Apply, Ctrl+S: the
#             title shows "*" until the save, and the saved file opens with the right password.
#   textpaste a text box drawn, typed into, and Ctrl+V with a text the run put on the clipboard,
#             a click beside it and Ctrl+S: the saved page's text holds the typed and the pasted
#             text in their order.
#   rebuiltword the first line of a paragraph rebuilt with Edit > Reconstruct, a click into it,
#             Home and "very " typed, a click beside it and Ctrl+S: the line no longer fits above
#             the page's next line, so once the box is left (not while typing) one message says
#             so, and the saved page's text holds every typed letter and the next line as it
#             was, without the hidden last word (which stays in the box).
#   cjkbox    a text box drawn, four CJK characters typed into it, a click beside it and Ctrl+S:
#             the file grows by less than 100 KB, its font is a subset (tagged name) and the
#             characters read back; opened again, Hand (Editor), a click into the box, Ctrl+End,
#             two characters more, a click beside it and Ctrl+S: all six read back.
#   boxrounds a text box drawn, "Q" typed, a click beside it, Ctrl+S and Ctrl+Q; then four rounds
#             of opening the file again, Hand (Editor), a click into the box, Ctrl+End, one
#             letter typed, a click beside it, Ctrl+S and Ctrl+Q: the fourth file is at most
#             1.3 times the first, its page's /Font names only the fonts its content uses, and
#             the box reads "QWERT".
#   looptree  a file whose page tree lists itself among its kids: the open says it was repaired
#             (Return); a text box drawn and typed into, a click beside it and Ctrl+S: a
#             "Warning" says the tree was rebuilt as the pages shown (Return), and the saved
#             file is clean to qpdf with its two pages and the typed text.
#   imagekeys Edit > Image, a click on the page, a large PNG's path typed into the file dialog,
#             Return and Ctrl+Z at once: the view and the page's thumbnail show no picture; then a
#             small PNG placed so, dragged, Ctrl+Z, Ctrl+Y, Delete, Ctrl+Z, each step then saved with
#             Ctrl+S, the picture sized by its grip, Ctrl+Z, Ctrl+Y, keys 60 ms apart: the view
#             shows each step, the title has its "*" before each save and none after, and the
#             saved page (drawn by pdftoppm, its images listed by pdfimages) has the picture
#             where the view showed it last; a drag, Ctrl+S and Ctrl+Z 30 ms apart save the drag
#             and show its undo; Ctrl+Q and Return save that.
#   savedshapes a text box drawn above outlined text under a scaling matrix, a font set by a
#             graphics state and a font named with "#", typed into, a click beside it and
#             Ctrl+S: poppler draws the saved page as it drew the file read, but for the box,
#             and qpdf finds no fault.
#   caretsave a click into a form's text field, typing and the caret left in it: the title has
#             its "*" at once, and Ctrl+S writes the typed text; the same in a form of one field,
#             where Tab commits the text too (the field's validate script runs); then typing
#             again and SIGTERM with the caret still in the field: the kept copy holds the text.
#   redokeys  a bookmark added with Ctrl+B and undone, so that a redo is pending; Ctrl+Y in a
#             note's pop-up, the search box, the page box and the zoom box, each after typing:
#             the title gets no "*" and the bookmark does not come back.
#   saveascancel a new document (Ctrl+N), Ctrl+W, Yes to the save question and Escape in the
#             Save As dialog: the tab stays with its "*"; the same from Ctrl+Q: the program goes on.
#   formundo  a line highlighted and saved, a click into a form text field, " Lee" typed and
#             Ctrl+Z: the field's typing is undone, the highlight stays, in the view and the file.
#   sizebox   a text box typed into, a size typed into Edit's font size box and Return, letters,
#             a size picked from the box's list, letters, Ctrl+S: the saved page has every letter.
#   noteopen  a double click on a note's icon while its pop-up is open: the pop-up stays and the
#             document is not marked; with the pop-up closed, a double click opens it.
#   jsredo    the linkscript run with Ctrl+Z and Ctrl+Y in the JavaScript Editor after the typing:
#             the whole typed script is saved and runs.
#   termalert text typed into a field and a button whose script puts up an alert clicked
#             (scripts allowed); SIGTERM while the alert is up: the program ends within 10 s and
#             the copy it keeps of the changed document holds the typed text.
#   termsubmit the same with a button whose script submits the form to a server of the run's
#             own on 127.0.0.1, SIGTERM while "Document form data successfully sent." is up.
#   tools/capture/capture_userruns.sh [build-dir] [output-dir] [check...]
# Writes userruns_*.png (default: build/capture) and prints one PASS or FAIL line per check;
# ends with status 1 when a check failed. All but headline and print run as tests too.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bdir=${1:-$root/build}
outdir=${2:-$bdir/capture}
shift $(($# > 2 ? 2 : $#))
checks=${*:-headline print keys alert updates formclick fieldkeys tocclose submitask linkscript ribbonkeys headerrun securitykeys textpaste rebuiltword cjkbox imagekeys caretsave redokeys saveascancel formundo sizebox noteopen jsredo copyrun saverun handoverquit boxrounds looptree termalert termsubmit savedshapes}
. "$root/tools/capture/capture_lib.sh"
# The tests run it on a finished build (USERRUNS_BUILT=1).
[ -n "${USERRUNS_BUILT:-}" ] || capture_build zu_capture_shell PDFQuillmark2
mkdir -p "$outdir"
results=$(mktemp)
trap 'rm -f "$results"' EXIT

# The lines every run's steps start with: openbox answering, the helpers, and the program's
# main window found. Sourced by the steps with $program, $outdir, $grabber, $log and $results set.
prelude() {
  cat <<'SH'
set -u
openbox --sm-disable > /dev/null 2>&1 &
wm=$!
for _ in $(seq 300); do
  wmctrl -m > /dev/null 2>&1 && break
  sleep 0.1
done
. "$work/lib.sh"
px() { python3 "$work/px.py" "$@"; }
shot() { "$grabber" --grab-screen "$outdir/userruns_$1.png"; }
verdict() { # CHECK OK DETAIL
  local word=FAIL
  [ "$2" = 1 ] && word=PASS
  echo "$word $1: $3" | tee -a "$results"
}
main_window() { xdotool search --name "PDF Quillmark Plus 2$" | head -1; }
# The main window's title, and whether it shows the document's "*".
title() { xdotool getwindowname "$main" 2> /dev/null || true; }
starred() { case $(title) in *"*"*) echo 1 ;; *) echo 0 ;; esac; }
# A click as a hand makes it: the pointer comes to rest first; then time for what it opens
# (click_pause seconds, 1 unless a run sets it).
click_at() { xdotool mousemove "$1" "$2"; sleep 0.4; xdotool click 1; sleep "${click_pause:-1}"; }
# Edit > Text area and a box dragged on the page from (480, 300) in four steps, as a hand
# drags it; the box then takes the typing.
draw_text_box() {
  click_at 338 44
  click_at 178 95
  xdotool mousemove 480 300
  sleep 0.4
  xdotool mousedown 1
  sleep 0.2
  for f in 1 2 3 4; do xdotool mousemove $((480 + 75 * f)) $((300 + 15 * f)); sleep 0.1; done
  xdotool mouseup 1
  sleep 0.7
}
# Comment > Create note, a click on the page at (450, 300), TEXT typed into its pop-up, a click
# beside it and Ctrl+S: the note is saved and its pop-up stays open.
saved_note() { # TEXT
  click_at 197 44
  click_at 261 95
  click_at 450 300
  xdotool type --delay 60 "$1"
  sleep 0.3
  click_at 640 650
  save_now
}
# Ctrl+S, and up to 60 s for FILE (the document unless named) to be written: the file
# changed and the title without its "*". Prints nothing; the run's checks read the file.
save_now() { # [FILE]
  local file=${1:-$work/doc.pdf} before star
  before=$(stat -c '%i %s %y' "$file" 2> /dev/null)
  star=$(starred)
  xdotool key --clearmodifiers ctrl+s
  if [ "$star" = 0 ]; then
    # Nothing to save: the file stays as it is.
    sleep 2
    echo "Ctrl+S with no \"*\" in the title \"$(title)\"" >> "$log"
    return 1
  fi
  for _ in $(seq 600); do
    [ "$(stat -c '%i %s %y' "$file" 2> /dev/null)" != "$before" ] && [ "$(starred)" = 0 ] && return 0
    sleep 0.1
  done
  echo "Ctrl+S: $file not written within 60 s, title \"$(title)\"" >> "$log"
  return 1
}
# The run's keys go to the program's window only once it shows its first page: without it
# the run fails, "cannot judge", instead of sending them to nothing.
start() { # DOCUMENT
  capture_session_start "$program" "$1" "$log"
  main=$(main_window)
  if [ -z "$main" ] || ! grep -q "first page painted" "$log"; then
    verdict "$run_name" 0 "cannot judge: the program's window did not show its first page within 15 s, no key was sent"
    capture_session_end
    kill "$wm" 2> /dev/null || true
    exit 0
  fi
  # Without a window manager answering, the window never becomes the active one.
  if ! timeout 30 xdotool windowactivate --sync "$main"; then
    verdict "$run_name" 0 "cannot judge: the program's window did not become the active one within 30 s, no key was sent"
    capture_session_end
    kill "$wm" 2> /dev/null || true
    exit 0
  fi
}
# The program's windows that show (menus and lists that pop up too), one id a line.
shown_windows() { xdotool search --onlyvisible --pid "$pid" 2> /dev/null | sort; }
# Up to 10 s for a window of the program to show that BEFORE (shown_windows' output) lacks;
# prints it.
new_window() { # BEFORE
  local w
  for _ in $(seq 100); do
    w=$(comm -13 <(printf '%s\n' "$1") <(shown_windows) | head -1)
    [ -n "$w" ] && echo "$w" && return 0
    sleep 0.1
  done
  return 1
}
wait_window() { # NAME PATTERN, up to 10 s; prints the window
  local w
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1)
    [ -n "$w" ] && echo "$w" && return 0
    sleep 0.1
  done
  return 1
}
SH
}

# run_user NAME DOCUMENT-WRITER STEPS [SETTINGS]: the steps (shell lines) in a fresh run of their
# own; DOCUMENT-WRITER writes "$work/doc.pdf"; SETTINGS is the settings file's JSON.
run_user() {
  local name=$1 writer=$2 steps=$3 settings=${4:-}
  (
    capture_work
    "$writer"
    if [ -n "$settings" ]; then
      mkdir -p "$XDG_DATA_HOME/ZuSoftware/PDFQuillmark2"
      printf '%s\n' "$settings" > "$XDG_DATA_HOME/ZuSoftware/PDFQuillmark2/settings.json"
    fi
    cp "$root/tools/capture/capture_lib.sh" "$work/lib.sh"
    cp "$root/tools/capture/capture_pixels.py" "$work/px.py"
    { prelude; printf '%s\n' "$steps"; echo 'capture_session_end; kill "$wm" 2> /dev/null || true'; } > "$work/steps.sh"
    export work outdir results program="$bdir/program/PDFQuillmark2" grabber="$bdir/tests/shell/zu_capture_shell" \
      log="$work/log" run_name="$name"
    ${RUN_WRAPPER:-} env QT_LOGGING_RULES="zu.startup.info=true" bash -c \
      '. "$(dirname "$0")/lib.sh"; capture_xvfb 1280x800 bash "$0"' "$work/steps.sh" ||
      echo "FAIL $name: the run ended with status $?" | tee -a "$results"
    grep -Eq "^(PASS|FAIL) $name" "$results" || echo "FAIL $name: no verdict" | tee -a "$results"
  )
}

# ---- headline ----
headline_doc() {
  capture_text_pdf "$work/doc.pdf" 760 "Chapter one" "Some text below the headline." "More text."
}
headline_steps=$(cat <<'SH'
# The view's area of the screen, where the page is; the first group's colour, multiplied over
# the white page, is the colour itself.
marked() { px count "$outdir/userruns_$1.png" 242 155 796 640 210 170 255 8; }
# The ribbon opens on its View tab; a click on the tab that is open already folds the ribbon,
# so the Advanced tab is clicked once per start, by mark_tool.
mark_tool() {
  xdotool mousemove 468 44 click 1
  sleep 0.7
  xdotool mousemove 205 70 click 1
  sleep 0.5
}
erase_tool() { xdotool mousemove 205 122 click 1; sleep 0.5; }
over_headline() { drag_line 462 219 575 221; sleep 1; }
drag_line() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.2
  for f in 1 2 3 4; do
    xdotool mousemove $(($1 + ($3 - $1) * f / 4)) $(($2 + ($4 - $2) * f / 4))
    sleep 0.1
  done
  xdotool mouseup 1
}
start "$work/doc.pdf"
mark_tool
shot headline_tool
before=$(marked headline_tool)
over_headline
shot headline_marked
now=$(marked headline_marked)
verdict headline-at-once "$([ "$before" -lt 20 ] && [ "$now" -gt 300 ] && echo 1)" \
  "pixels of the first group's colour on the view: $before with the tool, $now after the drag"
sum_before=$(md5sum < "$work/doc.pdf")
save_now
sum_after=$(md5sum < "$work/doc.pdf")
grep -q "/TOC\|Headline\|/T[0-9]" "$work/doc.pdf" && tagged=1 || tagged=0
capture_session_end
start "$work/doc.pdf"
shot headline_reopened_hand
mark_tool
shot headline_reopened
again=$(marked headline_reopened)
verdict headline-after-reopen "$([ "$sum_before" != "$sum_after" ] && [ "$again" -gt 300 ] && echo 1)" \
  "file changed by Ctrl+S: $([ "$sum_before" != "$sum_after" ] && echo yes || echo no); pixels after opening it again with the tool: $again"
erase_tool
over_headline
shot headline_erased
left=$(marked headline_erased)
save_now
capture_session_end
start "$work/doc.pdf"
mark_tool
shot headline_erased_reopened
gone=$(marked headline_erased_reopened)
verdict headline-removed "$([ "$left" -lt 20 ] && [ "$gone" -lt 20 ] && echo 1)" \
  "pixels after Erase headline over the line: $left; after saving and opening again: $gone"
SH
)

# ---- keys ----
# A page with a black band along its top: where the band lies shows how the page is turned.
keys_doc() {
  PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/tools/capture" python3 - "$work/doc.pdf" <<'PY'
import sys
from capture_pdf import write_pdf
write_pdf(sys.argv[1], ["<< /Type /Catalog /Pages 2 0 R >>",
                        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>",
                        None], b"0 0 0 rg 40 742 515 60 re f\n")
PY
}
keys_steps=$(cat <<'SH'
# The view's area; the page's width is the longest white run along the view's middle row.
band() { px centre "$outdir/userruns_$1.png" 242 155 796 640; }
wide() { px whiterun "$outdir/userruns_$1.png" row 475 242 1038; }
start "$work/doc.pdf"
shot keys_opened
before=$(wide keys_opened)
read -r ox oy on <<< "$(band keys_opened)"
xdotool key --clearmodifiers ctrl+plus
# Up to 10 s for the page to show wider.
for _ in $(seq 20); do
  sleep 0.5
  shot keys_zoomed_in
  after=$(wide keys_zoomed_in)
  [ "$after" -gt $((before + 40)) ] && break
done
verdict keys-ctrl-plus-zooms-in "$([ "$after" -gt $((before + 40)) ] && echo 1)" \
  "the page's width on the view $before as opened, $after after Ctrl and \"+\""
# The ribbon's "Complete page" shows the whole page again, upright.
xdotool mousemove 296 70 click 1
sleep 1
timeout 30 xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers ctrl+shift+minus
# Up to 10 s for the band to show left of the middle.
for _ in $(seq 20); do
  sleep 0.5
  shot keys_turned_left
  read -r lx ly ln <<< "$(band keys_turned_left)"
  [ "$ln" -gt 1000 ] && [ "$lx" -lt 560 ] && break
done
# Opened upright the band is above the view's middle (475); turned left (counter-clockwise) the
# page's top is at the left, left of the middle (640).
verdict keys-ctrl-shift-minus-turns-left "$([ "$on" -gt 1000 ] && [ "$oy" -lt 400 ] && [ "$ln" -gt 1000 ] && [ "$lx" -lt 560 ] && echo 1)" \
  "the band's centre at $ox,$oy as opened, at $lx,$ly after Ctrl+Shift+-"
SH
)

# ---- alert ----
# Two pages, each with a black block that shows in its thumbnail, and an open action whose
# script puts up an alert.
alert_doc() {
  PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/tools/capture" python3 - "$work/doc.pdf" <<'PY'
import sys
from capture_pdf import write_pdf
write_pdf(sys.argv[1], ["<< /Type /Catalog /Pages 2 0 R /OpenAction 5 0 R >>",
                        "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>",
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>",
                        None,
                        "<< /S /JavaScript /JS (app.alert\\(\"Opened with a script\"\\);) >>",
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>"],
          b"0 0 0 rg 60 300 475 480 re f\n")
PY
}
alert_steps=$(cat <<'SH'
# The pages panel at the left; a thumbnail drawn shows its block dark.
thumbs() { px dark "$outdir/userruns_$1.png" 40 180 200 600; }
setsid "$program" "$work/doc.pdf" 2> "$log" &
pid=$!
main=$(wait_window "PDF Quillmark Plus 2$")
box=""
for _ in $(seq 150); do
  for w in $(xdotool search --onlyvisible --name "." 2> /dev/null); do
    [ "$w" = "$main" ] && continue
    name=$(xdotool getwindowname "$w" 2> /dev/null || true)
    case $name in *"PDF Quillmark Plus 2"*|"") ;; *) box=$w ;; esac
  done
  [ -n "$box" ] && break
  sleep 0.1
done
sleep 1
shot alert_box
boxname=$(xdotool getwindowname "$box" 2> /dev/null || true)
# "OK" is the box's bottom right button.
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove $((X + WIDTH - 48)) $((Y + HEIGHT - 24)) click 1
answered=$(date +%s.%N)
# With no input after the answer, up to 10 s for the thumbnails to be drawn.
drawn=""
for step in $(seq 50); do
  sleep 0.2
  shot alert_answered
  at=$(python3 -c "print(round($(date +%s.%N) - $answered, 2))")
  [ "$(thumbs alert_answered)" -gt 1000 ] && drawn=$at && break
done
left=$(xdotool search --onlyvisible --name "^Alert$" 2> /dev/null | head -1 || true)
if [ -z "$box" ]; then
  verdict alert-thumbnails-after-box 0 "cannot judge: no box came within 15 s of the start, nothing was answered"
else
  verdict alert-thumbnails-after-box "$([ -z "$left" ] && [ -n "$drawn" ] && echo 1)" \
    "box \"$boxname\" answered with OK; thumbnails drawn $([ -n "$drawn" ] && echo "by the screenshot $drawn s after the answer" || echo "not within 10 s"), with no input after it; dark pixels of the pages panel before: $(thumbs alert_box)"
fi
SH
)

# ---- updates ----
updates_doc() {
  capture_text_pdf "$work/doc.pdf" 760 "Updates" "The Updates window opens over this window."
}
updates_steps=$(cat <<'SH'
start "$work/doc.pdf"
# The main window off the screen's middle, so that centred over it is not centred on the screen.
wmctrl -i -r "$main" -b remove,maximized_vert,maximized_horz
sleep 0.5
xdotool windowsize "$main" 900 640
xdotool windowmove "$main" 340 120
sleep 1
timeout 30 xdotool windowactivate --sync "$main"
shot updates_moved
eval "$(xdotool getwindowgeometry --shell "$main")"
mx=$X my=$Y mw=$WIDTH mh=$HEIGHT
# The Start tab, then its "Update" group's button at the ribbon's right.
xdotool mousemove $((mx + 74)) $((my + 41)) click 1
sleep 1
shot updates_start_tab
xdotool mousemove $((mx + 817)) $((my + 67)) click 1
updates=$(wait_window "^Updates$" || true)
sleep 1.5
shot updates_window
if [ -n "$updates" ]; then
  eval "$(xdotool getwindowgeometry --shell "$updates")"
  ux=$X uy=$Y uw=$WIDTH uh=$HEIGHT
  dx=$(((ux + uw / 2) - (mx + mw / 2))) dy=$(((uy + uh / 2) - (my + mh / 2)))
  verdict updates-centred-over-main "$([ "${dx#-}" -le 12 ] && [ "${dy#-}" -le 12 ] && echo 1)" \
    "main window ${mw}x${mh} at $mx,$my; Updates ${uw}x${uh} at $ux,$uy: its centre ${dx},${dy} px from the main window's"
  timeout 30 xdotool windowactivate --sync "$updates" key --clearmodifiers Escape
  sleep 0.5
else
  verdict updates-centred-over-main 0 "no window named Updates came"
fi
SH
)

# ---- print ----
# A PDF without a title (no document information at all).
print_doc() {
  capture_text_pdf "$work/doc.pdf" 760 "A page to print" "The printer refuses it."
}
print_steps=$(cat <<'SH'
# The private print service's only queue takes no jobs.
cupsreject "$ZU_CUPS_QUEUE"
start "$work/doc.pdf"
xdotool key --clearmodifiers ctrl+p
dialog=$(wait_window "^Print" || true)
sleep 1.5
shot print_dialog
# "Print" is the second button from the right of the dialog's bottom row.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
echo "dialog $X $Y $WIDTH $HEIGHT"
xdotool mousemove $((X + WIDTH - 136)) $((Y + HEIGHT - 26)) click 1
box=$(wait_window "^Error$" || true)
sleep 1
shot print_refused
# The box's text against the same box drawn by the capture helper with the text that names the
# file, and with the text that names nothing.
named="The printer \"$ZU_CUPS_QUEUE\" did not take the print job. Nothing was printed from \"doc.pdf\"."
reason=$'\n\nThe printer is not accepting jobs.'
differs() { # TEXT NAME: pixels of the program's box text that differ from TEXT drawn
  local at
  at=$("$grabber" --message-label "$1" "$work/$2.png") || { echo 999999; return; }
  read -r lx ly _ _ <<< "$at"
  px differ "$outdir/userruns_print_refused.png" $((bx + lx)) $((by + ly)) "$work/$2.png"
}
if [ -n "$box" ]; then
  eval "$(xdotool getwindowgeometry --shell "$box")"
  bx=$X by=$Y
  timeout 30 xdotool windowactivate --sync "$box" key --clearmodifiers Escape
  sleep 0.5
  same=$(differs "$named$reason" named)
  old=$(differs "${named/doc.pdf/}$reason" unnamed)
  verdict print-refused-names-the-file "$([ "$same" -lt 30 ] && [ "$old" -gt 200 ] && echo 1)" \
    "an \"Error\" box came; its text differs from the text naming \"doc.pdf\" in $same pixels, from the text naming \"\" in $old"
else
  verdict print-refused-names-the-file 0 "no \"Error\" box after Print on a queue that takes no jobs"
fi
SH
)

# ---- formclick ----
# Three pages; the third has a text field "Name" inside a black frame drawn on the page.
formclick_doc() {
  PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/tools/capture" python3 - "$work/doc.pdf" <<'PY'
import sys
from capture_pdf import write_pdf
write_pdf(sys.argv[1], ["<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [7 0 R] /DA (/Helv 14 Tf 0 g) /DR << /Font << /Helv 8 0 R >> >> >> >>",
                        "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] >>",
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] >>",
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 6 0 R /Annots [7 0 R] >>",
                        None,
                        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /Rect [60 130 340 170] /F 4 /P 5 0 R /DA (/Helv 14 Tf 0 g) >>",
                        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"],
          b"0 g 3 w 58 128 284 44 re S\n")
PY
}
formclick_steps=$(cat <<'SH'
start "$work/doc.pdf"
# The pointer rests over the view while the keys turn the pages, as a reader's does.
xdotool mousemove 640 470
sleep 0.5
xdotool key --clearmodifiers Next
sleep 0.3
xdotool key --clearmodifiers Next
# Up to 10 s for the third page to show the field's frame.
for _ in $(seq 20); do
  sleep 0.5
  shot formclick_page
  read -r fx fy fn <<< "$(px centre "$outdir/userruns_formclick_page.png" 242 155 796 640 80)"
  [ "$fn" -gt 200 ] && break
done
if [ "$fn" -le 200 ]; then
  verdict formclick-typed-value-saved 0 "cannot judge: the page with the field's frame did not show within 10 s of Page Down twice, no click was sent"
else
  xdotool mousemove "$fx" "$fy" click 1
  sleep 0.5
  xdotool type --delay 60 "Quillmark"
  sleep 0.3
  xdotool mousemove "$fx" $((fy + 90)) click 1
  sleep 0.5
  shot formclick_typed
  save_now
  saved=$(qpdf --qdf --object-streams=disable "$work/doc.pdf" - 2> /dev/null | grep -c "/V (Quillmark)" || true)
  verdict formclick-typed-value-saved "$([ "$saved" -ge 1 ] && echo 1)" \
    "the field's frame at $fx,$fy ($fn dark pixels) on the page turned to; fields saved with the typed value: $saved"
fi
SH
)

# ---- fieldkeys ----
# One page of 400 x 300 points with nothing on it.
fieldkeys_doc() {
  PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/tools/capture" python3 - "$work/doc.pdf" <<'PY'
import sys
from capture_pdf import write_pdf
write_pdf(sys.argv[1], ["<< /Type /Catalog /Pages 2 0 R >>",
                        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] >>"], b"")
PY
}
fieldkeys_steps=$(cat <<'SH'
keys() { for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.3; done; }
start "$work/doc.pdf"
# Comment > Create note, a click on the page: the note is made (one undo step) and its pop-up
# editor has the keyboard.
xdotool mousemove 197 44 click 1
sleep 0.7
xdotool mousemove 261 95 click 1
sleep 0.5
xdotool mousemove 450 300 click 1
sleep 1
xdotool type --delay 60 "Hello"
sleep 0.3
keys ctrl+z ctrl+y ctrl+a
xdotool type --delay 60 "World"
sleep 0.5
shot fieldkeys_note
# View: the zoom box and the page box.
xdotool mousemove 128 44 click 1
sleep 0.7
xdotool mousemove 425 70 click 1
sleep 0.3
xdotool type --delay 60 "5"
keys ctrl+z ctrl+y ctrl+a ctrl+z ctrl+z
shot fieldkeys_zoombox
xdotool mousemove 594 70 click 1
sleep 0.3
xdotool type --delay 60 "1"
keys ctrl+z ctrl+y ctrl+a ctrl+z ctrl+z
shot fieldkeys_pagebox
# Start: the search box.
xdotool mousemove 74 44 click 1
sleep 0.7
xdotool mousemove 487 76 click 1
sleep 0.3
xdotool type --delay 60 "abc"
keys ctrl+z ctrl+y ctrl+a ctrl+z ctrl+z
shot fieldkeys_searchbox
save_now
shot fieldkeys_saved
json=$(qpdf --json --json-key=qpdf "$work/doc.pdf" 2> /dev/null || true)
notes=$(grep -c '"/Subtype": "/Text"' <<< "$json" || true)
world=$(grep -c '"/Contents": "u:World"' <<< "$json" || true)
hello=$(grep -c 'Hello' <<< "$json" || true)
verdict fieldkeys-edit-the-field-only "$([ "$notes" = 1 ] && [ "$world" -ge 1 ] && [ "$hello" = 0 ] && echo 1)" \
  "after Ctrl+Z, Ctrl+Y and Ctrl+A in the note's editor, the zoom box, the page box and the search box, and Ctrl+S: notes in the file $notes, with the text typed over the selection ($world), with the first text ($hello)"
SH
)

# ---- tocclose ----
# Two documents: "other.pdf", and "doc.pdf" of 4,000 pages of text whose first page holds a marked
# headline, so that collecting its headlines takes a while.
tocclose_doc() {
  capture_text_pdf "$work/other.pdf" 760 "The other document" "It stays as it was."
  PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/tools/capture" python3 - "$work/doc.pdf" <<'PY'
import sys
from capture_pdf import write_pdf
n = 4000
objs = ["<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join(f"{6 + i} 0 R" for i in range(n)), n),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        None,
        None]
body = ("BT /F1 10 Tf 72 780 Td 14 TL " + " ".join("(Line %d of an ordinary page of a long manual, with words enough to read.) '" % k for k in range(50)) + " ET").encode()
objs[4] = "<< /Length %d >>\nstream\n%s\nendstream" % (len(body), body.decode())
objs += ["<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents %d 0 R /Resources << /Font << /F1 3 0 R >> >> >>" % (4 if i == 0 else 5) for i in range(n)]
write_pdf(sys.argv[1], objs, b"/XXZUPDF_TextTag << /Tag 1 /Group 1 >> BDC BT /F1 20 Tf 72 760 Td (Chapter one) Tj ET EMC\n")
PY
}
tocclose_steps=$(cat <<'SH'
setsid "$program" "$work/other.pdf" "$work/doc.pdf" 2> "$log" &
pid=$!
for _ in $(seq 150); do
  grep -q "first page painted" "$log" && break
  sleep 0.1
done
main=$(main_window)
if [ -z "$main" ] || ! grep -q "first page painted" "$log"; then
  verdict tocclose-no-dialog-after-close 0 "cannot judge: the program's window did not show its first page within 15 s, no key was sent"
  capture_session_end
  kill "$wm" 2> /dev/null || true
  exit 0
fi
timeout 30 xdotool windowactivate --sync "$main"
shot tocclose_opened
other_sum=$(md5sum < "$work/other.pdf")
# The Advanced tab; "Chapter one" marked as a headline with the mouse. Marking reads every
# page first: the document is changed (its "*") once that is done, up to two minutes.
xdotool mousemove 468 44 click 1
sleep 1
xdotool mousemove 205 70 click 1
sleep 0.5
xdotool mousemove 462 243
sleep 0.3
xdotool mousedown 1
sleep 0.2
for x in 490 520 550 560; do
  xdotool mousemove "$x" 245
  sleep 0.1
done
xdotool mouseup 1
marked=0
for _ in $(seq 1200); do
  [ "$(starred)" = 1 ] && marked=1 && break
  sleep 0.1
done
shot tocclose_marked
# Generate; once the window of the headlines' collecting shows, Ctrl+W, which must land while
# it still shows.
progress=""
still=""
if [ "$marked" = 1 ]; then
  xdotool mousemove 319 95 click 1
  for _ in $(seq 600); do
    progress=$(xdotool search --onlyvisible --name "^Table of contents$" 2> /dev/null | head -1)
    [ -n "$progress" ] && break
    sleep 0.05
  done
fi
if [ -n "$progress" ]; then
  shot tocclose_collecting
  xdotool key --clearmodifiers ctrl+w
  still=$(xdotool search --onlyvisible --name "^Table of contents$" 2> /dev/null | head -1)
  shot tocclose_ctrlw
fi
if [ "$marked" = 0 ] || [ -z "$progress" ] || [ -z "$still" ]; then
  verdict tocclose-no-dialog-after-close 0 "cannot judge: $([ "$marked" = 0 ] && echo "the headline's mark did not change the document within 120 s" ||
    { [ -z "$progress" ] && echo "the collecting's window did not show within 30 s of Generate" || echo "the collecting's window was gone at Ctrl+W"; }), title \"$(title)\""
else
prompt=""
for _ in $(seq 300); do
  for w in $(xdotool search --onlyvisible --name "." 2> /dev/null); do
    name=$(xdotool getwindowname "$w" 2> /dev/null || true)
    case $name in *"PDF Quillmark Plus 2"*|"Table of contents"|"") ;; *) prompt=$w ;; esac
  done
  [ -n "$prompt" ] && break
  sleep 0.1
done
sleep 0.5
shot tocclose_prompt
promptname=$(xdotool getwindowname "$prompt" 2> /dev/null || true)
dialog_at_prompt=$(xdotool search --onlyvisible --name "^Generate table of contents$" 2> /dev/null | head -1 || true)
# "No" is the middle button of the box's bottom row.
closed=0
if [ -n "$prompt" ]; then
  eval "$(xdotool getwindowgeometry --shell "$prompt")"
  xdotool mousemove $((X + WIDTH - 134)) $((Y + HEIGHT - 23)) click 1
  # The tab goes: the window's title names the other document.
  for _ in $(seq 300); do
    [ "$(xdotool getwindowname "$main" 2> /dev/null)" = "other.pdf - PDF Quillmark Plus 2" ] && closed=1 && break
    sleep 0.1
  done
fi
# An options window opened for the closed document would come within these seconds.
sleep 3
shot tocclose_answered
dialog=$(xdotool search --onlyvisible --name "^Generate table of contents$" 2> /dev/null | head -1 || true)
title=$(xdotool getwindowname "$(main_window)" 2> /dev/null || true)
kill -0 "$pid" 2> /dev/null && alive=1 || alive=0
# The program answers on: the Generate button on the other document says it has no headlines.
xdotool mousemove 319 95 click 1
warning=$(wait_window "^Warning$" || true)
shot tocclose_other_generate
[ -n "$warning" ] && timeout 30 xdotool windowactivate --sync "$warning" key --clearmodifiers Return
sleep 0.5
kill -0 "$pid" 2> /dev/null && still=1 || still=0
same=$([ "$other_sum" = "$(md5sum < "$work/other.pdf")" ] && echo yes || echo no)
verdict tocclose-no-dialog-after-close "$([ -n "$prompt" ] && [ "$closed" = 1 ] && [ -z "$dialog_at_prompt" ] && [ -z "$dialog" ] && [ "$alive" = 1 ] && [ "$still" = 1 ] && [ -n "$warning" ] && [ "$title" = "other.pdf - PDF Quillmark Plus 2" ] && [ "$same" = yes ] && echo 1)" \
  "Ctrl+W while the collecting's window showed; box \"$promptname\" after it, answered No; options window at the box: ${dialog_at_prompt:-none}, after it: ${dialog:-none}; program running after it: $alive, after Generate on the other document (warning: ${warning:-none}): $still; title \"$title\"; other.pdf unchanged: $same"
fi
SH
)

# ---- submitask ----
# A page painted blue all over but for a black block at its top left, under a push button whose
# script submits the form with the object form of its arguments, and a filled text field.
submitask_doc() {
  PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/tools/capture" python3 - "$work/doc.pdf" <<'PY'
import sys
from capture_pdf import write_pdf
script = "this.submitForm\\({cURL: \"http://127.0.0.1:9/x\", cSubmitAs: \"HTML\"}\\);"
write_pdf(sys.argv[1], ["<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 7 0 R] /DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 6 0 R >> >> >> >>",
                        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Annots [5 0 R 7 0 R] >>",
                        None,
                        "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (Send) /Rect [40 742 240 802] /F 4 /P 3 0 R /DA (/Helv 12 Tf 0 g) /A << /S /JavaScript /JS (" + script + ") >> >>",
                        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /V (Quill) /Rect [300 752 555 792] /F 4 /P 3 0 R /DA (/Helv 12 Tf 0 g) >>"],
          b"0.2 0.4 0.8 rg 0 0 595 722 re f 0 g 40 742 200 60 re f\n")
PY
}
submitask_steps=$(cat <<'SH'
blue() { px count "$outdir/userruns_$1.png" 242 155 796 640 51 102 204 16; }
start "$work/doc.pdf"
xdotool mousemove 640 470
# Up to 10 s for the page to show its blue and the button's block.
for _ in $(seq 20); do
  sleep 0.5
  shot submitask_opened
  before=$(blue submitask_opened)
  read -r bx by bn <<< "$(px centre "$outdir/userruns_submitask_opened.png" 242 155 796 640 40)"
  [ "$bn" -gt 200 ] && [ "$before" -gt 20000 ] && break
done
question=""
if [ "$bn" -gt 200 ] && [ "$before" -gt 20000 ]; then
  xdotool mousemove "$bx" "$by"
  sleep 0.3
  xdotool click 1
  question=$(wait_window "^Warning$" || true)
fi
if [ -z "$question" ]; then
  shot submitask_question
  verdict submitask-page-behind-question 0 "cannot judge: $([ "$bn" -gt 200 ] && [ "$before" -gt 20000 ] && echo "no question within 10 s of the click on the button" || echo "the page did not show its blue ($before pixels) and the button's block ($bn) within 10 s")"
else
  # While the question is up, up to 10 s for the page behind it to show its blue.
  for _ in $(seq 20); do
    sleep 0.5
    shot submitask_question
    during=$(blue submitask_question)
    [ "$during" -gt $((before / 3)) ] && break
  done
  # Return answers No: nothing is sent. Then up to 10 s for the box to go and the page to show.
  timeout 30 xdotool windowactivate --sync "$question" key --clearmodifiers Return
  for _ in $(seq 20); do
    sleep 0.5
    shot submitask_answered
    after=$(blue submitask_answered)
    left=$(xdotool search --onlyvisible --name "^Warning$" 2> /dev/null | head -1 || true)
    [ -z "$left" ] && [ "$after" -gt $((before * 9 / 10)) ] && break
  done
  verdict submitask-page-behind-question "$([ "$during" -gt $((before / 3)) ] && [ -z "$left" ] && [ "$after" -gt $((before * 9 / 10)) ] && echo 1)" \
    "the button's block at $bx,$by ($bn dark pixels); blue pixels of the page on the view: $before as opened, $during with the question up, $after after Return"
fi
SH
)

# ---- linkscript ----
# A page with a link over a black block whose action is a script with nothing in it yet.
linkscript_doc() {
  PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/tools/capture" python3 - "$work/doc.pdf" <<'PY'
import sys
from capture_pdf import write_pdf
write_pdf(sys.argv[1], ["<< /Type /Catalog /Pages 2 0 R >>",
                        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Annots [5 0 R] >>",
                        None,
                        "<< /Type /Annot /Subtype /Link /Rect [60 700 300 760] /Border [0 0 0] /A << /S /JavaScript /JS () >> >>"],
          b"0 g 60 700 240 60 re f\n")
PY
}
linkscript_steps=$(cat <<'SH'
start "$work/doc.pdf"
sleep 1
# The links tab of the left side menu.
xdotool mousemove 24 284 click 1
sleep 1
shot linkscript_panel
# The link's row, its context menu's "Properties".
xdotool mousemove 104 237 click 1
sleep 0.3
before=$(shown_windows)
xdotool click 3
menu=$(new_window "$before" || true)
shot linkscript_menu
if [ -z "$menu" ]; then
  verdict linkscript-typed-saved-and-run 0 "cannot judge: the link's context menu did not show within 10 s of the right click, nothing was clicked in it"
else
xdotool mousemove 161 405 click 1
sleep 1.2
shot linkscript_properties
# The chain's script action, then its page.
xdotool mousemove 999 304 click 1
sleep 0.8
shot linkscript_page
xdotool mousemove 1205 512 click 1
editor=$(wait_window "^JavaScript Editor$" || true)
sleep 1
if [ -n "$editor" ]; then
  timeout 30 xdotool windowactivate --sync "$editor"
  xdotool mousemove 640 300 click 1
  sleep 0.3
  xdotool type --delay 40 'app.alert("typed");'
  sleep 0.5
fi
shot linkscript_editor
# OK at the editor's bottom right, left of Cancel.
[ -n "$editor" ] && eval "$(xdotool getwindowgeometry --shell "$editor")" &&
  xdotool mousemove $((X + WIDTH - 132)) $((Y + HEIGHT - 26)) click 1
sleep 1
shot linkscript_typed
# The page scrolled down to its Apply button.
xdotool mousemove 1080 650
for _ in 1 2 3 4 5 6; do xdotool click 5; sleep 0.1; done
sleep 0.5
shot linkscript_scrolled
xdotool mousemove 1112 776 click 1
sleep 1
xdotool mousemove 300 600 click 1
sleep 0.3
save_now
saved=$(qpdf --qdf --object-streams=disable "$work/doc.pdf" - 2> /dev/null |
  grep -c '/JS (app.alert\\("typed"\\);)' || true)
# The link clicked with scripts allowed: the typed script's alert comes.
xdotool mousemove 550 245 click 1
alert=$(wait_window "^Alert$" || true)
sleep 0.5
shot linkscript_ran
[ -n "$alert" ] && timeout 30 xdotool windowactivate --sync "$alert" key --clearmodifiers Return
verdict linkscript-typed-saved-and-run "$([ -n "$editor" ] && [ "$saved" -ge 1 ] && [ -n "$alert" ] && echo 1)" \
  "JavaScript Editor $([ -n "$editor" ] && echo came || echo "did not come"); saved /JS strings with the typed script: $saved; its alert on a click on the link: $([ -n "$alert" ] && echo came || echo "did not come")"
fi
SH
)

# ---- ribbonkeys ----
ribbonkeys_doc() {
  capture_text_pdf "$work/doc.pdf" 760 "A page for a text box" "Some text."
}
ribbonkeys_steps=$(cat <<'SH'
start "$work/doc.pdf"
sleep 1
draw_text_box
xdotool type --delay 60 "ab"
sleep 0.3
click_at 128 44
click_at 338 44
xdotool type --delay 60 "cd"
sleep 0.3
shot ribbonkeys_tab
# The font box's list pops up in a window of its own, with the filter that takes the typing:
# the typing waits for it, and the letters after a pick for it to go.
unjudged=""
open_chooser() { # prints the list's window
  local before
  before=$(shown_windows)
  xdotool mousemove 572 78
  sleep 0.4
  xdotool click 1
  new_window "$before"
}
chooser_gone() { # LIST
  for _ in $(seq 100); do
    shown_windows | grep -qx "$1" || return 0
    sleep 0.1
  done
  [ -n "$unjudged" ] || unjudged="the font chooser's list still showed 10 s after the pick"
  return 1
}
if ! list=$(open_chooser); then
  unjudged="the font chooser's list did not show within 10 s of the first click on the font box"
else
  xdotool type --delay 60 "Liberation Mono"
  sleep 0.5
  shot ribbonkeys_popup
  # The first family the filter leaves, clicked.
  click_at 553 121
  chooser_gone "$list" && xdotool type --delay 60 "ef"
  sleep 0.3
  shot ribbonkeys_mousepick
fi
# A pick by keyboard: the filter, Down to the first family, Return.
if [ -n "$unjudged" ]; then
  true
elif ! list=$(open_chooser); then
  unjudged="the font chooser's list did not show within 10 s of the second click on the font box"
else
  xdotool type --delay 60 "DejaVu Serif"
  sleep 0.3
  shot ribbonkeys_filter
  xdotool key --clearmodifiers Down
  sleep 0.2
  xdotool key --clearmodifiers Return
  chooser_gone "$list" && xdotool type --delay 60 "gh"
  sleep 0.3
  shot ribbonkeys_typed
fi
click_at 640 650
save_now
# The saved page's letters by the font they are drawn in.
mutool draw -F stext -o "$work/page.xml" "$work/doc.pdf" 1 > /dev/null 2>&1
fonts=$(python3 - "$work/page.xml" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
out = {}
for name, body in re.findall(r'<font name="([^"]*)"[^>]*>(.*?)</font>', text, re.S):
    out.setdefault(name.split("+")[-1], []).append("".join(re.findall(r'<char [^>]*c="([^"]*)"', body)))
print("|".join(f"{k}={''.join(v)}" for k, v in out.items()))
PY
)
echo "fonts: $fonts" >> "$log"
all=$(echo "$fonts" | tr '|' '\n' | grep -v '^Helvetica' | sed 's/^[^=]*=//' | tr -d '\n')
verdict ribbonkeys-after-tab-click "$([ "${all:0:4}" = abcd ] && echo 1)" \
  "letters of the box in the saved file, typed before and after clicks on the View and Edit tabs: ${all:-none} ($fonts)"
if [ -n "$unjudged" ]; then
  for check in mouse-pick keyboard-pick; do verdict "ribbonkeys-$check" 0 "cannot judge: $unjudged"; done
else
  verdict ribbonkeys-mouse-pick "$(echo "$fonts" | grep -q 'LiberationMono[^=|]*=ef' && echo 1)" \
    "the letters typed after a family clicked in the chooser's list, in that face: $fonts"
  verdict ribbonkeys-keyboard-pick "$(echo "$fonts" | grep -q 'DejaVuSerif[^=|]*=gh' && echo 1)" \
    "the letters typed after a family picked with the filter, Down and Return, in that face: $fonts"
fi
SH
)

# ---- headerrun ----
# R's reference manual (2,415 pages), from the r-doc-pdf package that tools/setup.sh installs;
# the build names it (USERRUNS_MANUAL). Without it the run fails: no other document stands in.
manual_doc() {
  local manual=${USERRUNS_MANUAL:-/usr/share/R/doc/manual/refman.pdf}
  if [ -s "$manual" ]; then
    cp "$manual" "$work/manual.pdf"
  else
    echo "no manual at $manual" > "$work/no-manual"
  fi
}
# The lines the runs on the manual share: the title, the windows of work under way, the
# header on a page of the saved file, and the wait for the keys' end.
manual_lines=$(cat <<'SH'
manual_ready() { # CHECK
  [ -s "$work/manual.pdf" ] && return 0
  verdict "$1" 0 "$(cat "$work/no-manual")"
  return 1
}
title() { xdotool getwindowname "$main" 2> /dev/null || true; }
starred() { case $(title) in *"*"*) echo 1 ;; *) echo 0 ;; esac; }
# The windows of work under way: a text written on every page, a copy and a save.
# One search (names as extended regular expressions): on a loaded machine each start of
# xdotool is a long pause of its own.
busy() {
  xdotool search --onlyvisible --name "^(Apply text to all pages|Remove text from all pages)\.$|^Please wait$" 2> /dev/null | head -1
}
# Up to SECONDS (default 20) for a window of work to show; prints it.
await_busy() {
  local w
  for _ in $(seq $((${1:-20} * 20))); do
    w=$(busy)
    [ -n "$w" ] && echo "$w" && return 0
    sleep 0.05
  done
  return 1
}
# Up to 120 s for the work to end and the title to lose its "*", and to stay so for 2 s: the
# keys pressed meanwhile run one after another, each with its window.
settled() {
  local calm=0
  for _ in $(seq 1200); do
    if [ -z "$(busy)" ] && [ "$(starred)" = 0 ]; then
      calm=$((calm + 1))
      [ "$calm" -ge 20 ] && return 0
    else
      calm=0
    fi
    sleep 0.1
  done
  return 1
}
# Edit > Header: the new header's box on the first page has the keyboard and takes the text.
type_header() {
  click_at 330 44
  click_at 340 70
  xdotool type --delay 60 "Manual header"
  sleep 0.5
}
# Whether page N of the saved file holds TEXT.
page_has() { pdftotext -f "$1" -l "$1" "$work/manual.pdf" - 2> /dev/null | grep -q "$2" && echo 1 || echo 0; }
SH
)
headerrun_steps=$(cat <<'SH'
if manual_ready headerrun; then
start "$work/manual.pdf"
type_header
shot headerrun_typed
# Alt+1 (the hand) closes the box: the header goes on every page. Once the run's window
# shows, a click on the page beside it, then Ctrl+S; the window must still show after both,
# or the keys did not land in the run.
xdotool key --clearmodifiers alt+1
progress=$(await_busy 30 || true)
if [ -z "$progress" ]; then
  shot headerrun_clicked
  verdict headerrun-click-during-the-run-keeps-ctrl-s 0 "cannot judge: the run's progress window did not show within 30 s of Alt+1, the click would not land in the run"
else
  xdotool mousemove 480 720
  sleep 0.2
  xdotool click 1
  sleep 0.5
  xdotool key --clearmodifiers ctrl+s
  still=$(busy)
  shot headerrun_clicked
  settled && first_settled=1 || first_settled=0
  first_title=$(title)
  first=$(page_has 1 "Manual header")
  last=$(page_has 2415 "Manual header")
  shot headerrun_saved
  if [ -z "$still" ]; then
    verdict headerrun-click-during-the-run-keeps-ctrl-s 0 "cannot judge: the run's window was gone before the click and Ctrl+S were sent"
  else
    verdict headerrun-click-during-the-run-keeps-ctrl-s "$([ "$first_settled" = 1 ] && [ "$first" = 1 ] && [ "$last" = 1 ] && echo 1)" \
      "the run's window seen, a click on the page and Ctrl+S while it showed: title \"$first_title\", the header in the saved file on page 1: $first, on page 2415: $last"
  fi
fi
# Undo three times, redo three times, 30 ms apart, then Ctrl+S: each step is a run over the
# whole manual, so the keys after the first wait for it. Every key after the first must land
# in the undo's run: they go in one xdotool call at once when its window shows (a call per
# key with a pause between took longer than the run on a loaded machine, where the run's
# window shows for about 1.5 s), and the same window must still show right after the last.
xdotool key --clearmodifiers ctrl+z
undo=$(await_busy 30 || true)
still=
if [ -n "$undo" ]; then
  xdotool key --clearmodifiers --delay 30 ctrl+z ctrl+z ctrl+y ctrl+y ctrl+y ctrl+s
  [ "$(busy)" = "$undo" ] && still=$undo
fi
settled && second_settled=1 || second_settled=0
second_title=$(title)
first=$(page_has 1 "Manual header")
last=$(page_has 2415 "Manual header")
shot headerrun_redone
if [ -z "$undo" ] || [ -z "$still" ]; then
  verdict headerrun-undo-redo-then-save 0 "cannot judge: the undo's run window $([ -n "$undo" ] && echo "was gone before the last keys" || echo "did not show")"
else
  verdict headerrun-undo-redo-then-save "$([ "$second_settled" = 1 ] && [ "$first" = 1 ] && [ "$last" = 1 ] && echo 1)" \
    "Ctrl+Z x3, Ctrl+Y x3 and Ctrl+S during the runs: title \"$second_title\", the header in the saved file on page 1: $first, on page 2415: $last"
fi
fi
SH
)

# ---- copyrun ----
copyrun_steps=$(cat <<'SH'
if manual_ready copyrun; then
start "$work/manual.pdf"
# A text box on the first page (the document then has a change to save), closed by a click
# beside it.
draw_text_box
xdotool type --delay 60 "Copy run"
click_at 900 700
# The "Select text" tool, a click on the page for the keyboard, Select all, Ctrl+C. Once the
# copy's window shows: a click on the page, Page Down and Ctrl+S, all while it shows.
click_at 60 122
click_at 640 250
xdotool key --clearmodifiers ctrl+a ctrl+c
progress=$(await_busy 30 || true)
if [ -z "$progress" ]; then
  verdict copyrun-click-during-the-copy-keeps-the-keys 0 "cannot judge: the copy's progress window did not show within 30 s of Ctrl+C"
else
  shot copyrun_during
  xdotool mousemove 480 720
  sleep 0.2
  xdotool click 1
  sleep 0.3
  xdotool key --clearmodifiers Next
  sleep 0.3
  xdotool key --clearmodifiers ctrl+s
  still=$(busy)
  settled && saved=1 || saved=0
  shot copyrun_saved
  text=$(page_has 1 "Copy run")
  chars=$(xclip -o -selection clipboard 2> /dev/null | wc -m || true)
  # Page Down from the first page: the page box of the quick access panel reads 2.
  page=$(px dark "$outdir/userruns_copyrun_saved.png" 1085 720 50 22 100 | head -1)
  before=$(px dark "$outdir/userruns_copyrun_during.png" 1085 720 50 22 100 | head -1)
  if [ -z "$still" ]; then
    verdict copyrun-click-during-the-copy-keeps-the-keys 0 "cannot judge: the copy's window was gone before the click, Page Down and Ctrl+S were sent"
  else
    verdict copyrun-click-during-the-copy-keeps-the-keys "$([ "$saved" = 1 ] && [ "$text" = 1 ] && [ "${chars:-0}" -gt 1000000 ] && [ "$page" != "$before" ] && echo 1)" \
      "the copy's window seen, a click on the page, Page Down and Ctrl+S while it showed: title \"$(title)\", the typed text in the saved file: $text, $chars characters on the clipboard, the page box's dark pixels $before before and $page after"
  fi
fi
fi
SH
)

# ---- saverun ----
saverun_steps=$(cat <<'SH'
if manual_ready saverun; then
start "$work/manual.pdf"
# A text box on the first page (the document then has a change to save), closed by a click
# beside it, which leaves the keyboard to the page.
draw_text_box
xdotool type --delay 60 "Save run"
click_at 900 700
shot saverun_before
# Ctrl+S, and Page Down while the save runs; the view is looked at while it still runs.
xdotool key --clearmodifiers ctrl+s
sleep 0.3
at_key=$(starred)
xdotool key --clearmodifiers Next
sleep 1
shot saverun_during
during=$(starred)
settled && saved=1 || saved=0
shot saverun_saved
text=$(page_has 1 "Save run")
# The page box of the quick access panel: 1 before, 2 once Page Down moved the view.
before=$(px dark "$outdir/userruns_saverun_before.png" 1085 720 50 22 100 | head -1)
moved=$(px dark "$outdir/userruns_saverun_during.png" 1085 720 50 22 100 | head -1)
after=$(px dark "$outdir/userruns_saverun_saved.png" 1085 720 50 22 100 | head -1)
if [ "$at_key" != 1 ] || [ "$during" != 1 ]; then
  verdict saverun-page-down-during-ctrl-s 0 "cannot judge: the save had ended $([ "$at_key" != 1 ] && echo "before Page Down" || echo "before the view was looked at") (title \"$(title)\")"
else
  verdict saverun-page-down-during-ctrl-s "$([ "$saved" = 1 ] && [ "$text" = 1 ] && [ "$moved" != "$before" ] && [ "$after" = "$moved" ] && echo 1)" \
    "Page Down while the save ran: the page box's dark pixels $before before, $moved while the save ran, $after after it; title \"$(title)\", the typed text in the saved file: $text"
fi
fi
SH
)

# ---- handoverquit ----
handoverquit_doc() {
  manual_doc
  capture_text_pdf "$work/other.pdf" 760 "The other document" "Handed over during the run."
}
handoverquit_steps=$(cat <<'SH'
if manual_ready handoverquit; then
start "$work/manual.pdf"
type_header
# Alt+1 writes the header on every page; once its window shows, a second start hands a file
# over (the window comes to the front for it), and Ctrl+Q follows while the run goes on.
xdotool key --clearmodifiers alt+1
progress=$(await_busy 30 || true)
handed=0
still=""
if [ -n "$progress" ]; then
  "$program" "$work/other.pdf" 2> "$work/second.log" &
  for _ in $(seq 200); do
    grep -q "hand-over received" "$log" && handed=1 && break
    sleep 0.05
  done
  xdotool key --clearmodifiers ctrl+q
  still=$(busy)
fi
# The run ends, the handed file opens, then Ctrl+Q asks about the changed manual: No ends
# the program.
question=""
for _ in $(seq 600); do
  question=$(xdotool search --onlyvisible --name "^Warning$" 2> /dev/null | head -1)
  [ -n "$question" ] && break
  sleep 0.1
done
shot handoverquit_question
opened=$(grep -c "hand-over: .*other.pdf" "$log" || true)
ended=0
if [ -n "$question" ]; then
  eval "$(xdotool getwindowgeometry --shell "$question")"
  # "No" is the middle button of the box's bottom row.
  xdotool mousemove $((X + WIDTH - 134)) $((Y + HEIGHT - 23)) click 1
  for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2> /dev/null || ended=1
  [ "$ended" = 1 ] && capture_session_end() { wait "$pid" 2> /dev/null || true; }
fi
if [ -z "$progress" ] || [ "$handed" = 0 ] || [ -z "$still" ]; then
  verdict handoverquit-ctrl-q-after-a-hand-over-during-the-run 0 "cannot judge: $([ -z "$progress" ] && echo "the run's window did not show" || { [ "$handed" = 0 ] && echo "the hand-over was not received during the run" || echo "the run's window was gone at Ctrl+Q"; })"
else
  verdict handoverquit-ctrl-q-after-a-hand-over-during-the-run "$([ -n "$question" ] && [ "$opened" -ge 1 ] && [ "$ended" = 1 ] && echo 1)" \
    "a file handed over and Ctrl+Q during the run: the handed file opened $opened time(s), the save question $([ -n "$question" ] && echo came || echo "did not come"), after No the program $([ "$ended" = 1 ] && echo ended || echo "did not end")"
fi
fi
SH
)

# ---- securitykeys ----
securitykeys_doc() {
  capture_text_pdf "$work/doc.pdf" 760 "Security" "A new password is planned for this file."
}
securitykeys_steps=$(cat <<'SH'
keys() { for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.3; done; }
start "$work/doc.pdf"
# File (its menu a window of its own), then the "[ edit ]" link of the current document's
# planned security once the menu shows.
before=$(shown_windows)
xdotool mousemove 25 44 click 1
menu=$(new_window "$before" || true)
sleep 0.5
shot securitykeys_menu
dialog=""
[ -n "$menu" ] && xdotool mousemove 492 478 click 1 && dialog=$(wait_window "^Edit document security settings$" || true)
if [ -z "$dialog" ]; then
  verdict securitykeys-ctrl-a-selects-the-password 0 "cannot judge: $([ -z "$menu" ] && echo "the File menu did not show within 10 s of the click" || echo "the security dialog did not show within 10 s of the click on [ edit ]"), no key was sent"
else
sleep 0.5
# Set new password; a wrong one typed, Ctrl+A and the right one over it; then the repeat.
xdotool mousemove 448 326 click 1
sleep 0.5
xdotool mousemove 700 356 click 1
sleep 0.3
xdotool type --delay 60 "wrongpw"
keys ctrl+a
xdotool type --delay 60 "secret1"
xdotool mousemove 700 387 click 1
sleep 0.3
xdotool type --delay 60 "secret1"
sleep 0.5
shot securitykeys_dialog
xdotool mousemove 710 550 click 1
# Up to 10 s for the dialog to go and the title to show the planned change.
for _ in $(seq 100); do
  planned_title=$(xdotool getwindowname "$main" 2> /dev/null || true)
  ! xdotool search --onlyvisible --name "^Edit document security settings$" > /dev/null 2>&1 &&
    [[ "$planned_title" == *"doc.pdf*"* ]] && break
  sleep 0.1
done
timeout 30 xdotool windowactivate --sync "$main"
save_now
saved_title=$(xdotool getwindowname "$main" 2> /dev/null || true)
shot securitykeys_saved
qpdf --password=secret1 --check "$work/doc.pdf" > /dev/null 2>&1 && right=1 || right=0
qpdf --password=wrongpwsecret1 --check "$work/doc.pdf" > /dev/null 2>&1 && joined=1 || joined=0
qpdf --check "$work/doc.pdf" > /dev/null 2>&1 && open=1 || open=0
verdict securitykeys-ctrl-a-selects-the-password "$([ -n "$dialog" ] && [ "$right" = 1 ] && [ "$joined" = 0 ] && [ "$open" = 0 ] && [[ "$planned_title" == *"doc.pdf*"* ]] && [[ "$saved_title" != *"*"* ]] && echo 1)" \
  "dialog ${dialog:-none}; title after Apply \"$planned_title\", after Ctrl+S \"$saved_title\"; the saved file opens with the password typed over the selection $right, with both typed $joined, with none $open"
fi
SH
)

# ---- textpaste ----
textpaste_doc() {
  capture_text_pdf "$work/doc.pdf" 760 "A page for a pasted text" "Some text."
}
textpaste_steps=$(cat <<'SH'
start "$work/doc.pdf"
sleep 1
# The clipboard's owner for the run: a text as another program would offer it.
printf 'pasted from the clipboard' | xclip -quiet -selection clipboard > /dev/null 2>&1 &
clip=$!
draw_text_box
xdotool type --delay 60 "typed then "
sleep 0.3
xdotool key --clearmodifiers ctrl+v
sleep 0.7
shot textpaste_pasted
click_at 640 650
save_now
kill "$clip" 2> /dev/null || true
text=$(pdftotext "$work/doc.pdf" - 2> /dev/null | tr -s ' \n' '  ')
echo "saved text: $text" >> "$log"
verdict textpaste-ctrl-v-into-a-text-box "$(echo "$text" | grep -q 'typed then pasted from the clipboard' && echo 1)" \
  "the saved page's text after typing and Ctrl+V into a new text box: ${text:-none}"
SH
)

# ---- rebuiltword ----
rebuiltword_doc() {
  PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/tools/capture" python3 - "$work/doc.pdf" <<'PY'
import sys
from capture_pdf import write_pdf
content = (b"BT /F1 14 Tf 72 700 Td (The quick brown fox jumps over the lazy dog again) Tj "
           b"0 -16 Td (and runs into the woods where the foxes wait.) Tj ET\n")
objs = ["<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        None,
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
write_pdf(sys.argv[1], objs, content)
PY
}
rebuiltword_steps=$(cat <<'SH'
click_pause=0.8
told() { xdotool search --onlyvisible --name "^Information$" 2> /dev/null | wc -l; }
start "$work/doc.pdf"
sleep 1
# The Edit tab, its Reconstruct tool, a rectangle dragged over the first line, Return to the
# font question.
click_at 338 44
click_at 256 100
xdotool mousemove 466 257
sleep 0.3
xdotool mousedown 1
for f in 1 2 3 4; do xdotool mousemove $((466 + 62 * f)) $((257 + 3 * f)); sleep 0.1; done
before=$(shown_windows)
xdotool mouseup 1
question=$(new_window "$before" || true)
if [ -z "$question" ]; then
  shot rebuiltword_typed
  for check in told-once-after-leaving every-letter-saved next-line-reads-as-before; do
    verdict "rebuiltword-$check" 0 "cannot judge: no question about the font within 10 s of the rectangle, no key was sent"
  done
else
timeout 30 xdotool windowactivate --sync "$question" key --clearmodifiers Return
for _ in $(seq 100); do xdotool getwindowname "$question" > /dev/null 2>&1 && sleep 0.1 || break; done
click_at 520 264
click_at 520 264
xdotool key --clearmodifiers Home
xdotool type --delay 80 "very "
# Nothing may say so while the typing goes on: a message would be up within this second.
sleep 1
while_typing=$(told)
shot rebuiltword_typed
click_at 640 600
message=$(wait_window "^Information$" || true)
sleep 0.5
after_leaving=$(told)
shot rebuiltword_told
[ -n "$message" ] && timeout 30 xdotool windowactivate --sync "$message" key --clearmodifiers Return
for _ in $(seq 100); do [ "$(told)" = 0 ] && break; sleep 0.1; done
save_now
text=$(pdftotext "$work/doc.pdf" - 2> /dev/null | tr -s ' \n' '  ')
echo "saved text: $text; messages while typing $while_typing, after leaving $after_leaving" >> "$log"
verdict rebuiltword-told-once-after-leaving "$([ "$while_typing" = 0 ] && [ "$after_leaving" = 1 ] && echo 1)" \
  "messages up while typing: $while_typing, after a click beside the box: $after_leaving"
verdict rebuiltword-every-letter-saved "$(echo "$text" | grep -q 'very The quick brown fox jumps over the lazy dog' && echo 1)" \
  "the saved page's text after Home, \"very \" and Ctrl+S: ${text:-none}"
# The hidden last word stays in the box, out of the page's next line (it read into that line).
verdict rebuiltword-next-line-reads-as-before "$(echo "$text" | grep -q 'and runs into the woods where the foxes wait.' && ! echo "$text" | grep -q 'again' && echo 1)" \
  "the saved page's text: ${text:-none}"
fi
SH
)

# ---- cjkbox ----
cjkbox_doc() {
  capture_text_pdf "$work/doc.pdf" 760 "A page for CJK text" "Some text."
}
cjkbox_steps=$(cat <<'SH'
read_back() { pdftotext "$work/doc.pdf" - 2> /dev/null | tr -d ' \n'; }
before=$(stat -c %s "$work/doc.pdf")
start "$work/doc.pdf"
sleep 1
# Edit > Text area, a box dragged on the page, the characters typed.
draw_text_box
xdotool type --delay 150 "汉字编辑"
sleep 0.5
shot cjkbox_typed
click_at 640 650
save_now
capture_session_end
grown=$(($(stat -c %s "$work/doc.pdf") - before))
fonts=$(pdffonts "$work/doc.pdf" 2>&1 | grep WenQuanYi || true)
first=$(read_back)
# Opened again: the box takes two characters more, which the saved face lacks.
start "$work/doc.pdf"
sleep 1
# View (the tab a start shows) > Hand (Editor), a click on the box's text.
click_at 76 96
click_at 495 305
xdotool key --clearmodifiers ctrl+End
sleep 0.3
xdotool type --delay 150 "新字"
sleep 0.5
shot cjkbox_more
click_at 640 650
save_now
second=$(read_back)
ok=0
[ "$grown" -lt 102400 ] && echo "$fonts" | grep -Eq '^[A-Z]{6}\+WenQuanYi\S* +CID TrueType +Identity-H +yes +yes +yes' &&
  case $first in *汉字编辑*) true ;; *) false ;; esac && ok=1
verdict cjkbox-subset "$ok" "the file grew by $grown bytes; its CJK font: ${fonts:-none}; its text: $first"
verdict cjkbox-more-after-reopening "$(case $second in *汉字编辑新字*) echo 1 ;; esac)" \
  "the text after two characters more typed into the reopened box and Ctrl+S: $second"
SH
)

# ---- boxrounds ----
boxrounds_doc() {
  capture_text_pdf "$work/doc.pdf" 760 "A page for a text box" "Some text."
}
boxrounds_steps=$(cat <<'SH'
# Ctrl+S, then Ctrl+Q, and the program's end waited for.
save_and_quit() {
  click_at 640 650
  save_now
  xdotool key --clearmodifiers ctrl+q
  for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2> /dev/null; then capture_session_end; else wait "$pid" 2> /dev/null || true; fi
}
# The fonts the first page's resources name that no Tf of its content uses.
unused_fonts() {
  qpdf --json=2 --json-key=pages --json-key=qpdf --json-stream-data=inline "$work/doc.pdf" |
    python3 -c '
import base64, json, re, sys
doc = json.load(sys.stdin)
objects = doc["qpdf"][1]
def get(value):
    while isinstance(value, str) and value.endswith(" R"):
        value = objects["obj:" + value]["value"]
    return value
page = objects["obj:" + doc["pages"][0]["object"]]["value"]
fonts = get(get(page.get("/Resources", {})).get("/Font", {}))
used = set()
for ref in doc["pages"][0]["contents"]:
    data = base64.b64decode(objects["obj:" + ref]["stream"]["data"]).decode("latin-1")
    used.update(re.findall(r"(/[^\s/\[\]()<>]+)\s+[-\d.]+\s+Tf", data))
print(len(fonts), " ".join(sorted(set(fonts) - used)))'
}
start "$work/doc.pdf"
sleep 1
draw_text_box
xdotool type --delay 150 "Q"
sleep 0.5
save_and_quit
sizes=$(stat -c %s "$work/doc.pdf")
first=$(stat -c %s "$work/doc.pdf")
for letter in W E R T; do
  start "$work/doc.pdf"
  sleep 1
  # View (the tab a start shows) > Hand (Editor), a click on the box's text.
  click_at 76 96
  click_at 490 305
  xdotool key --clearmodifiers ctrl+End
  sleep 0.3
  xdotool type --delay 150 "$letter"
  sleep 0.5
  shot "boxrounds_$letter"
  save_and_quit
  sizes="$sizes $(stat -c %s "$work/doc.pdf")"
done
last=$(stat -c %s "$work/doc.pdf")
read -r listed unused <<< "$(unused_fonts)"
text=$(pdftotext "$work/doc.pdf" - 2> /dev/null | tr -d ' \n')
verdict boxrounds-size "$([ $((last * 10)) -le $((first * 13)) ] && echo 1)" \
  "the file after each round: $sizes bytes (the fourth at most 1.3 times the first)"
verdict boxrounds-fonts "$([ -n "$listed" ] && [ -z "$unused" ] && echo 1)" \
  "the page's /Font lists $listed fonts; not used by its content: ${unused:-none}"
verdict boxrounds-text "$(case $text in *QWERT*) echo 1 ;; esac)" "the page's text: $text"
# The program ended with the last Ctrl+Q: nothing is left for the run's end.
capture_session_end() { true; }
SH
)

# ---- looptree ----
# Two pages of text under a root that lists itself as its third kid.
looptree_doc() {
  python3 - "$work/doc.pdf" <<'PY'
import sys
text = [b"BT /F1 24 Tf 40 700 Td (First page) Tj ET", b"BT /F1 24 Tf 40 700 Td (Second page) Tj ET"]
page = b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents %d 0 R >>"
objs = {1: b"<< /Type /Catalog /Pages 2 0 R >>", 2: b"<< /Type /Pages /Kids [3 0 R 4 0 R 2 0 R] /Count 2 >>",
        3: page % 6, 4: page % 7, 5: b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}
for n, t in ((6, text[0]), (7, text[1])):
    objs[n] = b"<< /Length %d >>\nstream\n" % len(t) + t + b"\nendstream"
out, offsets = b"%PDF-1.4\n", {}
for n in sorted(objs):
    offsets[n] = len(out)
    out += b"%d 0 obj\n" % n + objs[n] + b"\nendobj\n"
xref = len(out)
out += b"xref\n0 8\n0000000000 65535 f \n" + b"".join(b"%010d 00000 n \n" % offsets[n] for n in range(1, 8))
out += b"trailer\n<< /Size 8 /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % xref
open(sys.argv[1], "wb").write(out)
PY
}
looptree_steps=$(cat <<'SH'
# The open's message about the repaired tree comes before the first page is painted: the run
# answers it first, then judges the start as every run does.
setsid "$program" "$work/doc.pdf" 2> "$log" &
pid=$!
opened=$(wait_window "^Info$" || true)
sleep 0.5
shot looptree_opened
[ -n "$opened" ] && timeout 30 xdotool windowactivate --sync "$opened" key --clearmodifiers Return
for _ in $(seq 150); do
  grep -q "first page painted" "$log" && break
  sleep 0.1
done
main=$(main_window)
if [ -z "$main" ] || ! grep -q "first page painted" "$log"; then
  verdict "$run_name" 0 "cannot judge: the program's window did not show its first page within 15 s of the open's message (${opened:-none}), no key was sent"
  capture_session_end
  kill "$wm" 2> /dev/null || true
  exit 0
fi
sleep 0.5
timeout 30 xdotool windowactivate --sync "$main"
draw_text_box
xdotool type --delay 150 "Typed"
sleep 0.5
click_at 640 650
xdotool key --clearmodifiers ctrl+s
warning=$(wait_window "^Warning$" || true)
sleep 0.5
shot looptree_saved
[ -n "$warning" ] && timeout 30 xdotool windowactivate --sync "$warning" key --clearmodifiers Return
sleep 0.5
check=$(qpdf --check "$work/doc.pdf" > /dev/null 2>&1; echo $?)
pages=$(qpdf --show-npages "$work/doc.pdf" 2>&1)
text=$(pdftotext "$work/doc.pdf" - 2> /dev/null | tr -d '\n')
verdict looptree-told "$([ -n "$opened" ] && [ -n "$warning" ] && echo 1)" \
  "the open's message: ${opened:-none}; the save's warning: ${warning:-none} (userruns_looptree_saved.png)"
verdict looptree-saved "$([ "$pages" = 2 ] && [ "$check" = 0 ] && case $text in *"First page"*Typed*"Second page"*) echo 1 ;; esac)" \
  "the saved file: $pages pages, qpdf --check's exit code $check; its text: $text"
SH
)

# ---- imagekeys ----
# A page with a line of text, and a picture of 120 x 80 pixels at 72 dpi (120 x 80 points) in
# one colour that nothing else on the screen or the page has.
imagekeys_doc() {
  capture_text_pdf "$work/doc.pdf" 760 "A page for a picture" "Some text."
  python3 - "$work/picture.png" "$work/noise.png" <<'PY'
import os, struct, sys, zlib
w, h = 120, 80
def chunk(tag, body):
    return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body))
rows = b"".join(b"\x00" + bytes((200, 30, 30)) * w for _ in range(h))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
       chunk(b"pHYs", struct.pack(">IIB", 2835, 2835, 1)) + chunk(b"IDAT", zlib.compress(rows)) +
       chunk(b"IEND", b""))
open(sys.argv[1], "wb").write(png)
# Noise of 3000 x 2000 pixels at 720 dpi (300 x 200 points): slow to decode and draw.
w, h = 3000, 2000
rows = b"".join(b"\x00" + os.urandom(w * 3) for _ in range(h))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
       chunk(b"pHYs", struct.pack(">IIB", 28346, 28346, 1)) + chunk(b"IDAT", zlib.compress(rows, 1)) +
       chunk(b"IEND", b""))
open(sys.argv[2], "wb").write(png)
PY
}
imagekeys_steps=$(cat <<'SH'
click_pause=0.8
title() { xdotool getwindowname "$main" 2> /dev/null || true; }
starred() { case $(title) in *"*"*) echo 1 ;; *) echo 0 ;; esac; }
# The picture's place on the page in points from the page's top left, "X Y W H" ("none" when
# it is not there): in a screenshot (the white page in the view area, the picture in its colour
# or tinted as the selection shows it), or in the saved file's first page rendered at 72 dpi.
cat > "$work/where.py" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from px import load
def box(width, height, raw, x0, y0, x1, y1, test):
    found = None
    for y in range(y0, y1):
        for x in range(x0, x1):
            i = (y * width + x) * 3
            if test(raw[i], raw[i + 1], raw[i + 2]):
                found = (x, y, x, y) if not found else (min(found[0], x), min(found[1], y), max(found[2], x), max(found[3], y))
    return found
near = lambda p, q: all(abs(a - b) <= 24 for a, b in zip(p, q))
picture = lambda r, g, b: near((r, g, b), (200, 30, 30)) or near((r, g, b), (143, 55, 115))
width, height, raw = load(sys.argv[3])
if sys.argv[2] != "file":
    page = box(width, height, raw, 242, 155, 1038, 795, lambda r, g, b: r == g == b == 255)
    scale = (page[2] - page[0] + 1) / 595.0
    area = (page[0], page[1], page[2] + 1, page[3] + 1)
else:
    page, scale, area = (0, 0), 1.0, (0, 0, width, height)
found = box(width, height, raw, *area, picture)
if not found or (found[2] - found[0]) < 10:
    print("640 450" if sys.argv[2] in ("middle", "corner") else "none")
elif sys.argv[2] == "middle":
    print((found[0] + found[2]) // 2, (found[1] + found[3]) // 2)
elif sys.argv[2] == "corner":
    print(found[2], found[3])
else:
    x0, y0, x1, y1 = found
    print(" ".join(str(round(v, 1)) for v in ((x0 - page[0]) / scale, (y0 - page[1]) / scale,
                                              (x1 - x0 + 1) / scale, (y1 - y0 + 1) / scale)))
PY
on_screen() { python3 "$work/where.py" "$work" screen "$outdir/userruns_$1.png"; }
in_file() {
  rm -f "$work/saved.png"
  pdftoppm -png -r 72 -f 1 -l 1 -singlefile "$work/doc.pdf" "$work/saved" > /dev/null 2>&1
  [ -f "$work/saved.png" ] && python3 "$work/where.py" "$work" file "$work/saved.png" || echo none
}
# Two places within 5 points of each other, or both none: a screen pixel is about 1.3 points,
# and the selection's outline covers the picture's edge.
same() {
  python3 - "$1" "$2" <<'PY'
import sys
a, b = sys.argv[1].split(), sys.argv[2].split()
sys.exit(0 if a == b == ["none"] or len(a) == len(b) == 4 and all(abs(float(p) - float(q)) <= 5 for p, q in zip(a, b)) else 1)
PY
}
images() { pdfimages -list "$work/doc.pdf" 2> /dev/null | awk 'NR > 2' | wc -l; }
# A click in the picture's middle, as it shows in the screenshot: it selects the picture.
middle() { python3 "$work/where.py" "$work" middle "$outdir/userruns_$1.png"; }
# Its lower right corner on the screen, where the grip that sizes it is.
corner() { python3 "$work/where.py" "$work" corner "$outdir/userruns_$1.png"; }
drag_by() { # X Y DX DY: pressed, moved in six steps, released
  xdotool mousemove "$1" "$2"
  sleep 0.4
  xdotool mousedown 1
  sleep 0.2
  for f in 1 2 3 4 5 6; do xdotool mousemove $(($1 + $3 * f / 6)) $(($2 + $4 * f / 6)); sleep 0.1; done
  xdotool mouseup 1
}
# Keys 300 ms apart, then a screenshot a second later.
press() { # SHOT KEY...
  local name=$1
  shift
  for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.3; done
  sleep 1
  shot "imagekeys_$name"
}
# Ctrl+S and up to 10 s for the title to lose its "*"; then the file's picture and images.
failures=""
saves=""
save_as_shown() { # STEP VIEWED
  local star_before saved count
  star_before=$(starred)
  xdotool key --clearmodifiers ctrl+s
  for _ in $(seq 100); do [ "$(starred)" = 0 ] && break; sleep 0.1; done
  sleep 0.5
  saved=$(in_file)
  count=$(images)
  echo "$1: viewed $2, saved $saved with $count images, title \"$(title)\" (\"*\" before the save: $star_before)" >> "$log"
  saves="$saves; $1: $saved"
  same "$2" "$saved" || failures="$failures; $1: the view shows the picture at $2, the saved page at $saved"
  [ "$count" = "$([ "$2" = none ] && echo 0 || echo 1)" ] || failures="$failures; $1: $count images in the file"
  [ "$star_before" = 1 ] || failures="$failures; $1: no \"*\" in the title before the save"
  [ "$(starred)" = 0 ] || failures="$failures; $1: the title \"$(title)\" after the save"
}
# Dark pixels of the page's thumbnail in the pages panel, and of the view's page below its text.
thumbnail_dark() { px dark "$outdir/userruns_$1.png" 114 216 52 74 160; }
page_dark() { px dark "$outdir/userruns_$1.png" 420 260 440 520 160; }
start "$work/doc.pdf"
sleep 1
shot imagekeys_start
# Edit > Image, a click on the page, the noise's path typed into the file dialog, Return and
# Ctrl+Z 200 ms later, while the picture is written and drawn: the view, and in the end the
# page's thumbnail too, show the page without it.
# The file dialog is a window of its own: the path is typed once it shows, and Ctrl+Z pressed
# once it has gone (before that the key would be the dialog's).
file_dialog() { # X Y PATH: a click on the page with the tool, PATH typed and Return
  local before dialog
  before=$(shown_windows)
  click_at "$1" "$2"
  dialog=$(new_window "$before") || return 1
  timeout 30 xdotool windowactivate --sync "$dialog"
  xdotool type --delay 20 "$3"
  xdotool key --clearmodifiers Return
  for _ in $(seq 100); do
    shown_windows | grep -qx "$dialog" || return 0
    sleep 0.05
  done
  return 1
}
click_at 338 44
click_at 1023 95
if ! file_dialog 560 500 "$work/noise.png"; then
  for check in undone-at-once-thumbnail view-follows-the-keys resize-follows-the-keys saved-as-shown ctrl-z-after-ctrl-s quit-saves-what-the-view-shows; do
    verdict "imagekeys-$check" 0 "cannot judge: the file dialog did not show within 10 s of the click on the page, or did not go after Return"
  done
  capture_session_end
  kill "$wm" 2> /dev/null || true
  exit 0
fi
xdotool key --clearmodifiers ctrl+z
# Nothing of the picture may show after: none would within these seconds.
sleep 4
shot imagekeys_noise_undone
thumb_before=$(thumbnail_dark imagekeys_start)
thumb_after=$(thumbnail_dark imagekeys_noise_undone)
page_after=$(page_dark imagekeys_noise_undone)
verdict imagekeys-undone-at-once-thumbnail "$([ "$page_after" -lt 20 ] && [ $((thumb_after - thumb_before)) -lt 20 ] && echo 1)" \
  "dark pixels of the page's thumbnail before $thumb_before, after the large picture placed and undone at once $thumb_after; of the view's page $page_after"
# Edit > Image again, a click on the page, the picture's path typed into the file dialog.
click_at 1023 95
file_dialog 560 350 "$work/picture.png" || true
# Up to 10 s for the picture to show.
for _ in $(seq 20); do
  sleep 0.5
  shot imagekeys_placed
  placed=$(on_screen imagekeys_placed)
  [ "$placed" != none ] && break
done
placed_star=$(starred)
# The new picture is selected: pressed in its middle and dragged 150 pixels right and 120
# down; then Ctrl+Z and Ctrl+Y while it is still selected.
read -r cx cy <<< "$(middle imagekeys_placed)"
drag_by "$cx" "$cy" 150 120
sleep 1
shot imagekeys_moved
moved=$(on_screen imagekeys_moved)
press undone ctrl+z
undone=$(on_screen imagekeys_undone)
press redone ctrl+y
redone=$(on_screen imagekeys_redone)
# Selected by a click, Delete; then Ctrl+Z gives it back.
read -r cx cy <<< "$(middle imagekeys_redone)"
click_at "$cx" "$cy"
press deleted Delete
deleted=$(on_screen imagekeys_deleted)
press restored ctrl+z
restored=$(on_screen imagekeys_restored)
echo "placed $placed (\"*\" $placed_star), moved $moved, undone $undone, redone $redone, deleted $deleted, restored $restored" >> "$log"
viewed=0
[ "$placed" != none ] && [ "$placed_star" = 1 ] && ! same "$placed" "$moved" && same "$undone" "$placed" &&
  same "$redone" "$moved" && [ "$deleted" = none ] && same "$restored" "$moved" && viewed=1
verdict imagekeys-view-follows-the-keys "$viewed" \
  "the picture on the view placed at $placed (title \"*\": $placed_star), dragged to $moved, after Ctrl+Z at $undone, Ctrl+Y $redone, Delete $deleted, Ctrl+Z $restored (points from the page's top left)"
save_as_shown "Ctrl+S after the delete undone" "$restored"
# Steps over saves: the move undone and saved, done again and saved, the picture deleted and
# saved, the deletion undone and saved.
press undone2 ctrl+z
save_as_shown "Ctrl+Z, Ctrl+S" "$(on_screen imagekeys_undone2)"
press redone2 ctrl+y
save_as_shown "Ctrl+Y, Ctrl+S" "$(on_screen imagekeys_redone2)"
read -r cx cy <<< "$(middle imagekeys_redone2)"
click_at "$cx" "$cy"
press deleted2 Delete
save_as_shown "Delete, Ctrl+S" "$(on_screen imagekeys_deleted2)"
press restored2 ctrl+z
save_as_shown "Ctrl+Z of the saved deletion, Ctrl+S" "$(on_screen imagekeys_restored2)"
# Selected, its lower right grip dragged 45 pixels right and 30 down: larger; Ctrl+Z, Ctrl+Y.
read -r cx cy <<< "$(middle imagekeys_restored2)"
click_at "$cx" "$cy"
shot imagekeys_reselected
read -r gx gy <<< "$(corner imagekeys_reselected)"
drag_by "$gx" "$gy" 45 30
sleep 1
shot imagekeys_resized
resized=$(on_screen imagekeys_resized)
press resize_undone ctrl+z
resize_undone=$(on_screen imagekeys_resize_undone)
press resize_redone ctrl+y
resize_redone=$(on_screen imagekeys_resize_redone)
read -r _ _ w0 h0 <<< "$moved"
read -r _ _ w1 h1 <<< "$resized"
grown=$(python3 -c "print(1 if $w1 - $w0 > 45 and $h1 - $h0 > 30 else 0)" 2> /dev/null || echo 0)
verdict imagekeys-resize-follows-the-keys "$([ "$grown" = 1 ] && same "$resize_undone" "$moved" && same "$resize_redone" "$resized" && echo 1)" \
  "the picture at $moved dragged by its lower right grip to $resized, after Ctrl+Z at $resize_undone, Ctrl+Y $resize_redone"
save_as_shown "the resize done again, Ctrl+S" "$resize_redone"
# Keys 60 ms apart and Ctrl+S at once: each is taken, the file as the view shows at the end.
xdotool key --clearmodifiers --delay 60 ctrl+z ctrl+y ctrl+z
xdotool key --clearmodifiers ctrl+s
for _ in $(seq 100); do [ "$(starred)" = 0 ] && break; sleep 0.1; done
sleep 1
shot imagekeys_quick
quick=$(on_screen imagekeys_quick)
quick_saved=$(in_file)
echo "quick keys: viewed $quick, saved $quick_saved, title \"$(title)\"" >> "$log"
same "$quick" "$moved" || failures="$failures; after Ctrl+Z, Ctrl+Y, Ctrl+Z 60 ms apart the view shows $quick, not $moved"
same "$quick" "$quick_saved" || failures="$failures; after Ctrl+Z, Ctrl+Y, Ctrl+Z, Ctrl+S 60 ms apart the view shows $quick, the file $quick_saved"
[ "$(starred)" = 0 ] || failures="$failures; after the quick keys and Ctrl+S the title \"$(title)\""
verdict imagekeys-saved-as-shown "$([ -z "$failures" ] && echo 1)" \
  "each Ctrl+S wrote the picture where the view showed it, with one image in the file (none after Delete), the title's \"*\" before and none after (saved at${saves#;}; quick keys: $quick_saved)${failures:+ -- but$failures}"
# A last drag; Ctrl+S and Ctrl+Z 30 ms after it: the file has the drag, the view and the
# title's "*" its undo. Then Ctrl+Q: the question, Return (Yes) saves and the program ends; the
# file has the picture where the view showed it last.
read -r cx cy <<< "$(middle imagekeys_quick)"
click_at "$cx" "$cy"
drag_by "$cx" "$cy" -120 150
sleep 1
shot imagekeys_last
last=$(on_screen imagekeys_last)
last_star=$(starred)
xdotool key --clearmodifiers --delay 30 ctrl+s ctrl+z
sleep 2
shot imagekeys_saved_then_undone
back=$(on_screen imagekeys_saved_then_undone)
back_star=$(starred)
back_saved=$(in_file)
xdotool key --clearmodifiers ctrl+q
question=$(wait_window "^Warning$" || true)
[ -n "$question" ] && timeout 30 xdotool windowactivate --sync "$question" key --clearmodifiers Return
for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
kill -0 "$pid" 2> /dev/null && ended=0 || ended=1
at_quit=$(in_file)
# What ends the run has nothing left to end once the program is gone.
[ "$ended" = 1 ] && capture_session_end() { wait "$pid" 2> /dev/null || true; }
echo "last drag: viewed $last (\"*\" $last_star); Ctrl+S, Ctrl+Z: viewed $back (\"*\" $back_star), saved $back_saved; question ${question:-none}, ended $ended, saved $at_quit" >> "$log"
verdict imagekeys-ctrl-z-after-ctrl-s "$([ "$last_star" = 1 ] && ! same "$last" "$quick" && same "$back_saved" "$last" && same "$back" "$quick" && [ "$back_star" = 1 ] && echo 1)" \
  "a drag to $last (title \"*\": $last_star); Ctrl+S and Ctrl+Z 30 ms apart: the file has the picture at $back_saved, the view at $back, the title \"*\": $back_star"
verdict imagekeys-quit-saves-what-the-view-shows "$([ -n "$question" ] && [ "$ended" = 1 ] && same "$back" "$at_quit" && echo 1)" \
  "Ctrl+Q: the question $([ -n "$question" ] && echo came || echo "did not come"), Return, the program $([ "$ended" = 1 ] && echo ended || echo "did not end"); the file has the picture at $at_quit, the view showed it at $back"
SH
)

# ---- termbox ----
# A page with a text field above a black block under a push button; the button's script puts
# up a box: an alert (termalert), or the "Document form data successfully sent." box after it
# submits the form to a server of the run's own on 127.0.0.1 (termsubmit). The port the server
# listens on is in "$work/port".
termbox_doc() { # SCRIPT-KIND
  PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/tools/capture" python3 - "$work" "$1" <<'PY'
import socket, sys
from capture_pdf import write_pdf
work, kind = sys.argv[1], sys.argv[2]
probe = socket.socket()
probe.bind(("127.0.0.1", 0))
port = probe.getsockname()[1]
probe.close()
open(work + "/port", "w").write(str(port))
script = ("app.alert\\(\"box up\"\\);" if kind == "alert" else
          "this.submitForm\\({cURL: \"http://127.0.0.1:%d/form\", cSubmitAs: \"HTML\"}\\);" % port)
# Seven more pages after the first: their thumbnails are the render threads' work.
more = ["<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R >>"] * 7
write_pdf(work + "/doc.pdf", ["<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 7 0 R] /DA (/Helv 14 Tf 0 g) /DR << /Font << /Helv 6 0 R >> >> >> >>",
                              "<< /Type /Pages /Kids [3 0 R %s] /Count 8 >>" % " ".join("%d 0 R" % (8 + i) for i in range(7)),
                              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R /Annots [5 0 R 7 0 R] >>",
                              None,
                              "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (Go) /Rect [60 40 340 100] /F 4 /P 3 0 R /DA (/Helv 12 Tf 0 g) /A << /S /JavaScript /JS (" + script + ") >> >>",
                              "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                              "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /Rect [60 190 340 230] /F 4 /P 3 0 R /DA (/Helv 14 Tf 0 g) >>"] + more,
          b"0 g 60 40 280 60 re f\n")
PY
}
termalert_doc() { termbox_doc alert && echo termalert > "$work/check"; }
termsubmit_doc() { termbox_doc submit && echo termsubmit > "$work/check"; }
# Text typed into the field, the button clicked, and SIGTERM while the box ($1, a window name)
# is up: the program ends within 10 s, and the copy of the changed document it leaves in the
# data folder holds the typed text.
termbox_steps=$(cat <<'SH'
kind=$(cat "$work/check")
if [ "$kind" = termsubmit ]; then
  # Answers every form post with 200; listens on 127.0.0.1 only.
  python3 - "$(cat "$work/port")" > "$work/server.log" 2>&1 <<'PY' &
import http.server, sys
class Answer(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length") or 0))
        self.send_response(200)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"OK")
        print("posted", self.path, flush=True)
http.server.HTTPServer(("127.0.0.1", int(sys.argv[1])), Answer).serve_forever()
PY
  server=$!
  box_name="^Information$"
else
  box_name="^Alert$"
fi
start "$work/doc.pdf"
xdotool mousemove 640 470
# Up to 10 s for the page to show the button's block.
for _ in $(seq 20); do
  sleep 0.5
  shot "${kind}_opened"
  read -r bx by bn <<< "$(px centre "$outdir/userruns_${kind}_opened.png" 242 155 796 640 80)"
  [ "$bn" -gt 200 ] && break
done
box=""
if [ "$bn" -gt 200 ]; then
  # The block is 280 by 60 points; the field's middle lies 140 points above the block's.
  fy=$(python3 -c "import math; print(round($by - 140 * math.sqrt($bn / (280 * 60))))")
  click_at "$bx" "$fy"
  xdotool type --delay 60 "typed words"
  sleep 0.3
  # The box is a window of its name that was not there before the click (the note on the
  # highlighted fields is an "Information" window too).
  before=$(xdotool search --onlyvisible --name "$box_name" 2> /dev/null | tr '\n' ' ' || true)
  click_at "$bx" "$by"
  for _ in $(seq 100); do
    for w in $(xdotool search --onlyvisible --name "$box_name" 2> /dev/null); do
      case " $before " in *" $w "*) ;; *) box=$w ;; esac
    done
    [ -n "$box" ] && break
    sleep 0.1
  done
fi
data="$XDG_DATA_HOME/ZuSoftware/PDFQuillmark2"
if [ -n "$box" ] && [ "$kind" = termsubmit ] && ! grep -q "^posted /form" "$work/server.log"; then
  verdict "$kind-ends-with-box-up" 0 "cannot judge: a box \"$box_name\" came, but the form did not reach the server"
elif [ -z "$box" ]; then
  verdict "$kind-ends-with-box-up" 0 "cannot judge: the box \"$box_name\" did not come (the block at $bx,$by, $bn dark pixels)"
else
  sleep 0.5
  shot "${kind}_box"
  kill -TERM "$pid"
  signalled=$(date +%s.%N)
  ended=0
  for _ in $(seq 100); do
    kill -0 "$pid" 2> /dev/null || { ended=1; break; }
    sleep 0.1
  done
  took=$(python3 -c "print(round($(date +%s.%N) - $signalled, 1))")
  [ "$ended" = 0 ] && shot "${kind}_still_running"
  copy=$(ls "$data/unsaved changes/"*.pdf 2> /dev/null | head -1 || true)
  kept=0
  [ -n "$copy" ] && kept=$(qpdf --qdf --object-streams=disable "$copy" - 2> /dev/null | grep -c "/V (typed words)" || true)
  verdict "$kind-ends-with-box-up" "$([ "$ended" = 1 ] && [ "${kept:-0}" -ge 1 ] && echo 1)" \
    "SIGTERM with the box \"$box_name\" up: the program $([ "$ended" = 1 ] && echo "ended after $took s" || echo "still ran after $took s"); the copy ${copy:-(none)} holds the typed text: $kept"
  [ "$ended" = 1 ] && capture_session_end() { wait "$pid" 2> /dev/null || true; }
fi
cp "$log" "$outdir/userruns_$kind.log"
[ -n "${server:-}" ] && kill "$server" 2> /dev/null
[ -n "${server:-}" ] && echo "server: $(cat "$work/server.log")" >> "$log"
SH
)

# ---- savedshapes ----
# Outlined text under a scaling matrix, a font set by a graphics state and a font named with a
# "#": a text box drawn above them, typed into, and Ctrl+S.
savedshapes_doc() {
  PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/tools/capture" python3 - "$work/doc.pdf" <<'PY'
import sys
from capture_pdf import write_pdf
content = (b"4 w 2 Tr q 0.25 0 0 0.25 0 0 cm BT /F1 200 Tf 240 900 Td (Thin outline) Tj ET Q 0 Tr\n"
           b"/GS1 gs BT 60 150 Td (Courier from a graphics state) Tj ET\n"
           b"BT /#23Hash 16 Tf 60 100 Td (A font named with a hash) Tj ET\n")
objs = ["<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << "
        "/Font << /F1 5 0 R /#23Hash 6 0 R >> /ExtGState << /GS1 << /Type /ExtGState "
        "/Font [7 0 R 18] >> >> >> >>",
        None,
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"]
write_pdf(sys.argv[1], objs, content)
PY
  cp "$work/doc.pdf" "$work/original.pdf"
}
savedshapes_steps=$(cat <<'SH'
start "$work/doc.pdf"
sleep 1
shot savedshapes_opened
draw_text_box
xdotool type --delay 60 "Boxed"
sleep 0.3
click_at 640 650
save_now
shot savedshapes_saved
# Both files drawn by poppler at 72 dpi: the pixels that differ outside the box's words.
pdftoppm -r 72 -aa no -aaVector no -singlefile "$work/original.pdf" "$work/before" 2>> "$log"
pdftoppm -r 72 -aa no -aaVector no -singlefile "$work/doc.pdf" "$work/after" 2>> "$log"
pdftotext -bbox "$work/doc.pdf" "$work/words.html" 2>> "$log"
differing=$(python3 - "$work/before.ppm" "$work/after.ppm" "$work/words.html" <<'PY'
import re, sys
def ppm(path):
    data = open(path, "rb").read()
    fields = data.split(maxsplit=4)
    return int(fields[1]), int(fields[2]), fields[4]
w, h, a = ppm(sys.argv[1])
w2, h2, b = ppm(sys.argv[2])
if (w, h) != (w2, h2):
    print(-1); sys.exit()
boxes = [tuple(float(v) for v in m.groups()) for m in re.finditer(
    r'xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">Boxed', open(sys.argv[3]).read())]
def inside(x, y):
    return any(x0 - 4 <= x <= x1 + 4 and y0 - 4 <= y <= y1 + 4 for x0, y0, x1, y1 in boxes)
print(sum(1 for y in range(h) for x in range(w)
          if a[3 * (y * w + x):3 * (y * w + x) + 3] != b[3 * (y * w + x):3 * (y * w + x) + 3]
          and not inside(x, y)) if boxes else -2)
PY
)
checked=$(qpdf --check "$work/doc.pdf" 2>&1 | grep -c WARNING || true)
echo "saved page: $differing pixels differ outside the box, qpdf warnings $checked" >> "$log"
verdict savedshapes-what-is-saved-is-what-was-drawn "$([ "$differing" = 0 ] && [ "$checked" = 0 ] && echo 1)" \
  "a text box typed above outlined text under a matrix, a graphics state's font and a '#' name, Ctrl+S: poppler draws $differing pixels otherwise outside the box (-2: the box's text is not in the file), qpdf warns $checked times"
SH
)

# ---- caretsave ----
# Three forms of one page each: "doc.pdf" with the text fields "name" (Anna, inside a black frame
# drawn on the page) and "city" (Bonn) below it; "one.pdf" with "name" alone, framed so too; and
# "tab.pdf" like "one.pdf", its field's validate script saying "Committed" in an alert.
caretsave_doc() {
  PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/tools/capture" python3 - "$work" <<'PY'
import sys
from capture_pdf import write_pdf
field = "<< /Type /Annot /Subtype /Widget /FT /Tx /T ({0}) /V ({1}) /Rect [60 {2} 340 {3}] /F 4 /P 3 0 R /DA (/Helv 14 Tf 0 g){4} >>"
alert = " /AA << /V << /S /JavaScript /JS (app.alert\\({cMsg: 'Committed', cTitle: 'Committed'}\\);) >> >>"
forms = (("doc.pdf", [("name", "Anna", 190, ""), ("city", "Bonn", 110, "")]),
         ("one.pdf", [("name", "Anna", 190, "")]),
         ("tab.pdf", [("name", "Anna", 190, alert)]))
for name, fields in forms:
    refs = " ".join(f"{6 + i} 0 R" for i in range(len(fields)))
    font = 6 + len(fields)
    objs = [f"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [{refs}] /DA (/Helv 14 Tf 0 g) /DR << /Font << /Helv {font} 0 R >> >> >> >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R /Annots [{refs}] >>",
            None,
            "<< /Producer (caretsave) >>"]
    objs += [field.format(n, v, y, y + 40, aa) for n, v, y, aa in fields]
    objs.append("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    write_pdf(f"{sys.argv[1]}/{name}", objs, b"0 g 3 w 58 188 284 44 re S\n")
PY
}
caretsave_steps=$(cat <<'SH'
title() { xdotool getwindowname "$main" 2> /dev/null || true; }
starred() { case $(title) in *"*"*) echo 1 ;; *) echo 0 ;; esac; }
value() { qpdf --qdf --object-streams=disable "$1" - 2> /dev/null | grep -ao "/V ([^)]*)" | head -1; }
# Whether the title shows the "*" within three seconds.
wait_starred() {
  for _ in $(seq 30); do
    [ "$(starred)" = 1 ] && echo 1 && return 0
    sleep 0.1
  done
  echo 0
}
# Ctrl+S, then the value FILE holds once the title has lost its "*" (ten seconds at most).
save_and_read() { # FILE
  xdotool key --clearmodifiers ctrl+s
  for _ in $(seq 100); do
    [ "$(starred)" = 0 ] && break
    sleep 0.1
  done
  value "$1"
}
# A click into the framed field, End and the typing: the caret stays in the field.
type_into_field() { # SHOT TEXT
  xdotool mousemove 640 470
  sleep 0.5
  shot "$1"
  read -r fx fy fn <<< "$(px centre "$outdir/userruns_$1.png" 242 155 796 640 80)"
  [ "$fn" -gt 200 ] || return 1
  xdotool mousemove "$fx" "$fy" click 1
  sleep 0.5
  xdotool key --clearmodifiers End
  sleep 0.2
  xdotool type --delay 60 "$2"
  sleep 0.5
  shot "$1_typed"
}
# The program on DOCUMENT, TEXT typed into the framed field with the caret left there: the
# title's "*" at once, and Ctrl+S writes the value EXPECTED.
caret_then_save() { # CHECK DOCUMENT SHOT TEXT EXPECTED WHICH
  start "$2"
  type_into_field "$3" "$4" || true
  local star saved
  star=$(wait_starred)
  saved=$(save_and_read "$2")
  verdict "$1" "$([ "$star" = 1 ] && [ "$saved" = "$5" ] && echo 1)" \
    "$6 typed into, the caret left in it: title \"*\" $star; after Ctrl+S the file has $saved"
}
caret_then_save caretsave-two-fields "$work/doc.pdf" caretsave_two " Caret" "/V (Anna Caret)" \
  "one field of two"
capture_session_end
# Tab in the only field commits the text: its validate script says so.
start "$work/tab.pdf"
type_into_field caretsave_tab "x" || true
xdotool key --clearmodifiers Tab
box=$(wait_window "^Committed$" || true)
shot caretsave_tab_alert
[ -n "$box" ] && { timeout 30 xdotool windowactivate --sync "$box"; xdotool key --clearmodifiers Return; sleep 0.5; }
verdict caretsave-tab-commits-the-only-field "$([ -n "$box" ] && echo 1)" \
  "x typed into the only field, Tab: the validate script's alert $([ -n "$box" ] && echo came || echo "did not come")"
# Saved, so that the end keeps no copy whose report would greet the next start.
save_and_read "$work/tab.pdf" > /dev/null
capture_session_end
caret_then_save caretsave-one-field "$work/one.pdf" caretsave_one " One" "/V (Anna One)" \
  "the only field"
type_into_field caretsave_term " Term" || true
term_star=$(wait_starred)
kill -TERM "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
ended=$(kill -0 "$pid" 2> /dev/null && echo 0 || echo 1)
capture_session_end() { wait "$pid" 2> /dev/null || true; }
copy=$(ls "$XDG_DATA_HOME/ZuSoftware/PDFQuillmark2/unsaved changes/"*.pdf 2> /dev/null | head -1)
kept=$([ -n "$copy" ] && value "$copy")
verdict caretsave-sigterm-keeps-a-copy "$([ "$term_star" = 1 ] && [ "$ended" = 1 ] && [ "$kept" = "/V (Anna One Term)" ] && echo 1)" \
  "typed, the caret left in the field (title \"*\" $term_star), SIGTERM: ended $ended, the kept copy ${copy:-none} has ${kept:-nothing}"
SH
)

# ---- redokeys ----
redokeys_doc() {
  capture_text_pdf "$work/doc.pdf" 760 "A page for a note" "Some text."
}
redokeys_steps=$(cat <<'SH'
# The bookmarks panel's first row: dark pixels of an entry's name.
listed() { px dark "$outdir/userruns_$1.png" 55 210 180 25 100; }
# A bookmark added (Ctrl+B, its name taken with Return) and undone: a redo is pending, the
# title has no "*" and the panel no entry. Prints 1 when that is so.
pending_redo() {
  xdotool key --clearmodifiers ctrl+b
  sleep 1
  xdotool key --clearmodifiers Return
  sleep 0.5
  click_at 640 650
  xdotool key --clearmodifiers ctrl+z
  sleep 0.7
  shot "redokeys_pending_$1"
  [ "$(starred)" = 0 ] && [ "$(listed "redokeys_pending_$1")" -lt 20 ] && echo 1 || echo 0
}
# SHOT LABEL PENDING SEEN [TEXT]: Ctrl+Y in the field that has the typing; the bookmark must
# not come back, nor (unless TEXT: the field's own text marks the document) the title's "*".
redo_in() {
  xdotool key --clearmodifiers ctrl+y
  sleep 0.7
  shot "redokeys_$1"
  local star entry
  star=$(starred)
  entry=$(listed "redokeys_$1")
  echo "$2: after Ctrl+Y title \"$(title)\", bookmark pixels $entry" >> "$log"
  if [ "$3" != 1 ]; then
    verdict "redokeys-$1" 0 "cannot judge: no redo was pending before the key (userruns_redokeys_pending_$1.png)"
  elif [ "$4" != 1 ]; then
    verdict "redokeys-$1" 0 "cannot judge: the $2 did not show its text before Ctrl+Y (userruns_redokeys_typed_$1.png)"
  else
    verdict "redokeys-$1" "$({ [ "$star" = 0 ] || [ -n "${5:-}" ]; } && [ "$entry" -lt 20 ] && echo 1)" \
      "Ctrl+Y in the $2 with the bookmark's redo pending: title \"$(title)\", bookmark row pixels $entry"
  fi
  # The key redid: undone again (with the pop-up's text written after it) for the next field.
  for _ in 1 2 3; do
    [ "$entry" -lt 20 ] && break
    click_at 640 650
    xdotool key --clearmodifiers ctrl+z
    sleep 0.7
    shot "redokeys_back_$1"
    entry=$(listed "redokeys_back_$1")
  done
}
# Whether the typing shows inside a field's rectangle within 10 s (dark pixels): X Y W H SHOT.
typed() {
  for _ in $(seq 20); do
    shot "redokeys_typed_$5"
    [ "$(px dark "$outdir/userruns_redokeys_typed_$5.png" "$1" "$2" "$3" "$4" 100)" -gt 15 ] && echo 1 && return
    sleep 0.5
  done
  echo 0
}
start "$work/doc.pdf"
saved_note abc
ok=$(pending_redo popup)
# The note's pop-up: a click into its text, a letter typed and Ctrl+Y before the pop-up writes
# its text (a second after the last key), which marks the document.
click_at 640 420
seen=$(typed 540 350 80 20 popup)
xdotool type --delay 60 "d"
redo_in popup "note's pop-up" "$ok" "$seen" text
# Its text is kept (the pop-up writes it when it is left) and saved; a new redo pending.
click_at 640 650
save_now
ok=$(pending_redo search)
# Start: the search box.
click_at 74 44
click_at 487 76
xdotool type --delay 60 "quick"
sleep 0.3
redo_in search "search box" "$ok" "$(typed 418 66 140 20 search)"
# View: the page box, then the zoom box.
ok=$(pending_redo page)
click_at 128 44
click_at 594 70
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 60 "1"
sleep 0.3
redo_in page "page box" "$ok" "$(typed 580 62 30 18 page)"
ok=$(pending_redo zoom)
click_at 425 70
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 60 "53"
sleep 0.3
redo_in zoom "zoom box" "$ok" "$(typed 392 62 80 18 zoom)"
SH
)

# ---- saveascancel ----
saveascancel_doc() {
  capture_text_pdf "$work/doc.pdf" 760 "A page" "Some text."
}
saveascancel_steps=$(cat <<'SH'
# KEY CHECK: the key that closes, "Yes" to the save question, Escape in the Save As dialog;
# the new document's tab must stay, with its changes, and the program must go on.
cancel_save_as() {
  local question dialog
  xdotool key --clearmodifiers "$1"
  question=$(wait_window "^Warning$" || true)
  if [ -z "$question" ]; then
    verdict "saveascancel-$2" 0 "cannot judge: no save question after $1"
    return
  fi
  shot "saveascancel_question_$2"
  timeout 30 xdotool windowactivate --sync "$question" key --clearmodifiers Return
  dialog=$(wait_window "^Save As$" || true)
  if [ -z "$dialog" ]; then
    verdict "saveascancel-$2" 0 "cannot judge: no Save As dialog after Yes"
    return
  fi
  shot "saveascancel_dialog_$2"
  timeout 30 xdotool windowactivate --sync "$dialog" key --clearmodifiers Escape
  for _ in $(seq 30); do
    xdotool search --onlyvisible --name "^Save As$" > /dev/null 2>&1 || break
    sleep 0.1
  done
  sleep 1.5
  shot "saveascancel_after_$2"
  local alive=0
  kill -0 "$pid" 2> /dev/null && alive=1
  echo "$1: alive $alive, title \"$(title)\"" >> "$log"
  verdict "saveascancel-$2" "$([ "$alive" = 1 ] && case $(title) in "Unnamed"*"* - "*) echo 1 ;; esac)" \
    "$1, Yes, Escape in Save As: the program $([ "$alive" = 1 ] && echo "goes on" || echo ended), the title \"$(title)\""
}
# File > New > Empty Document (Ctrl+N), its dialog answered with Return: a new document that has
# no file, with its "*". Nothing when the window shows one already.
new_document() {
  timeout 30 xdotool windowactivate --sync "$main"
  case $(title) in "Unnamed"*"* - "*) return ;; esac
  xdotool key --clearmodifiers ctrl+n
  local made
  made=$(wait_window "^Create new document$" || true)
  [ -n "$made" ] && timeout 30 xdotool windowactivate --sync "$made" key --clearmodifiers Return
  for _ in $(seq 50); do
    case $(title) in "Unnamed"*"* - "*) break ;; esac
    sleep 0.1
  done
}
start "$work/doc.pdf"
for run in "ctrl+w close" "ctrl+q quit"; do
  set -- $run
  new_document
  case $(title) in
    "Unnamed"*"* - "*) cancel_save_as "$1" "$2" ;;
    *) verdict "saveascancel-$2" 0 "cannot judge: no new document (title \"$(title)\")" ;;
  esac
  kill -0 "$pid" 2> /dev/null || break
done
# What ends the run has nothing left to end once the program is gone.
kill -0 "$pid" 2> /dev/null || capture_session_end() { wait "$pid" 2> /dev/null || true; }
SH
)

# ---- formundo ----
# One page with a line of text and a text field "name" holding "Anna" in a black frame.
formundo_doc() {
  PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/tools/capture" python3 - "$work/doc.pdf" <<'PY'
import sys
from capture_pdf import write_pdf
write_pdf(sys.argv[1], ["<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] /DA (/Helv 14 Tf 0 g) /DR << /Font << /Helv 6 0 R >> >> >> >>",
                        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R /Annots [5 0 R] /Resources << /Font << /F1 6 0 R >> >> >>",
                        None,
                        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Anna) /Rect [60 130 340 170] /F 4 /P 3 0 R /DA (/Helv 14 Tf 0 g) >>",
                        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"],
          b"BT /F1 24 Tf 60 230 Td (Highlight me) Tj ET\n0 g 2 w 58 128 284 44 re S\n")
PY
}
formundo_steps=$(cat <<'SH'
# The highlight's yellow over the line of text.
yellow() { px count "$outdir/userruns_$1.png" 360 220 280 70 255 255 0 30; }
start "$work/doc.pdf"
# Comment > Highlight dragged over the line, Hand, Ctrl+S: the highlight is saved.
click_at 197 44
click_at 160 70
xdotool mousemove 372 302
sleep 0.4
xdotool mousedown 1
for x in 420 480 540 600 622; do xdotool mousemove "$x" 304; sleep 0.1; done
xdotool mouseup 1
sleep 0.7
click_at 50 70
save_now
shot formundo_highlighted
before=$(yellow formundo_highlighted)
# A click into the field, End, " Lee" typed: the field shows it; then Ctrl+Z.
click_at 640 475
xdotool key --clearmodifiers End
xdotool type --delay 80 " Lee"
# Up to 10 s for the field to show the typing; after Ctrl+Z as long for it to go.
for _ in $(seq 20); do
  sleep 0.5
  shot formundo_typed
  typed=$(px dark "$outdir/userruns_formundo_typed.png" 440 455 120 40 100)
  [ "$typed" -ge 30 ] && break
done
xdotool key --clearmodifiers ctrl+z
for _ in $(seq 20); do
  sleep 0.5
  shot formundo_undone
  undone_typing=$(px dark "$outdir/userruns_formundo_undone.png" 440 455 120 40 100)
  [ "$undone_typing" -lt "$typed" ] && break
done
after=$(yellow formundo_undone)
# A click beside the field and Ctrl+S: the file keeps the highlight, the field not " Lee".
click_at 640 650
save_now
qdf=$(qpdf --qdf --object-streams=disable "$work/doc.pdf" - 2> /dev/null || true)
highlights=$(grep -c "/Subtype /Highlight" <<< "$qdf" || true)
full=$(grep -c "/V (Anna Lee)" <<< "$qdf" || true)
echo "yellow $before -> $after; typing pixels $typed -> $undone_typing; saved highlights $highlights, full value $full; title \"$(title)\"" >> "$log"
if [ "$before" -lt 500 ]; then
  verdict formundo-ctrl-z-in-field 0 "cannot judge: no highlight on the page before the field ($before yellow pixels)"
elif [ "$typed" -lt 30 ]; then
  verdict formundo-ctrl-z-in-field 0 "cannot judge: the field did not show the typing ($typed dark pixels, userruns_formundo_typed.png)"
else
  verdict formundo-ctrl-z-in-field "$([ "$after" -ge $((before * 9 / 10)) ] && [ "$undone_typing" -lt "$typed" ] && [ "$highlights" -ge 1 ] && [ "$full" = 0 ] && echo 1)" \
    "Ctrl+Z in the field after typing \" Lee\": highlight pixels $before then $after, the typing's pixels $typed then $undone_typing; saved: highlights $highlights, \"Anna Lee\" $full"
fi
SH
)

# ---- sizebox ----
sizebox_doc() {
  capture_text_pdf "$work/doc.pdf" 760 "A page for a text box" "Some text."
}
sizebox_steps=$(cat <<'SH'
read_back() { pdftotext "$work/doc.pdf" - 2> /dev/null | tr -d ' \n'; }
start "$work/doc.pdf"
sleep 1
draw_text_box
xdotool type --delay 60 "ab"
sleep 0.3
# Edit > the font size box: a size typed and Return, then letters typed.
click_at 755 78
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 60 "20"
# Up to 10 s for the box to show the size typed.
for _ in $(seq 20); do
  sleep 0.3
  shot sizebox_typed
  typed=$(px dark "$outdir/userruns_sizebox_typed.png" 733 70 45 16 100)
  [ "$typed" -ge 20 ] && break
done
xdotool key --clearmodifiers Return
sleep 0.7
xdotool type --delay 60 "cd"
sleep 0.3
# Its list opened and a size picked from it, then letters typed.
# The list is a window of its own: the size is clicked once it shows, the letters typed once
# it has gone.
before=$(shown_windows)
click_at 790 78
list=$(new_window "$before" || true)
shot sizebox_list
listed=$(px dark "$outdir/userruns_sizebox_list.png" 731 92 60 160 100)
[ -n "$list" ] || listed=0
if [ -n "$list" ]; then
  click_at 742 201
  for _ in $(seq 100); do shown_windows | grep -qx "$list" || break; sleep 0.1; done
  shown_windows | grep -qx "$list" && listed=0
  xdotool type --delay 60 "ef"
fi
sleep 0.3
shot sizebox_done
click_at 640 650
save_now
text=$(read_back)
echo "size typed: $typed dark pixels, list: $listed; saved text: $text" >> "$log"
if [ "$typed" -lt 20 ]; then
  verdict sizebox-return 0 "cannot judge: the size box did not show the typed size (userruns_sizebox_typed.png)"
else
  verdict sizebox-return "$(case $text in *abcd*) echo 1 ;; esac)" \
    "\"ab\", a size typed into the box and Return, \"cd\", Ctrl+S: the saved page reads \"$text\""
fi
if [ "$listed" -lt 100 ]; then
  verdict sizebox-list 0 "cannot judge: the size box's list did not open within 10 s, or did not close after the pick (userruns_sizebox_list.png)"
else
  verdict sizebox-list "$(case $text in *cdef*) echo 1 ;; esac)" \
    "a size picked from the box's list, \"ef\", Ctrl+S: the saved page reads \"$text\""
fi
SH
)

# ---- noteopen ----
noteopen_doc() {
  capture_text_pdf "$work/doc.pdf" 760 "A page for a note" "Some text."
}
noteopen_steps=$(cat <<'SH'
# The yellow of the note's pop-up beside its icon.
popup_shown() { px count "$outdir/userruns_$1.png" 540 316 200 160 255 255 0 60; }
double_click_icon() {
  xdotool mousemove 456 307
  sleep 0.4
  xdotool click --repeat 2 --delay 80 1
  sleep 1.2
}
start "$work/doc.pdf"
saved_note abc
shot noteopen_saved
open_before=$(popup_shown noteopen_saved)
star_before=$(starred)
# A double click on the icon of the note whose pop-up is open.
double_click_icon
shot noteopen_open_double
open_after=$(popup_shown noteopen_open_double)
star_after=$(starred)
echo "open pop-up: yellow $open_before -> $open_after, \"*\" $star_before -> $star_after" >> "$log"
if [ "$open_before" -lt 400 ] || [ "$star_before" = 1 ]; then
  verdict noteopen-open-stays 0 "cannot judge: no open pop-up ($open_before yellow pixels) on a saved document (title \"$(title)\")"
else
  verdict noteopen-open-stays "$([ "$open_after" -ge 400 ] && [ "$star_after" = 0 ] && echo 1)" \
    "a double click on the icon of a note with its pop-up open: pop-up pixels $open_after, title \"$(title)\""
fi
# The pop-up closed with its close button and saved; a double click on the icon opens it.
click_at 736 323
save_now
shot noteopen_closed
closed=$(popup_shown noteopen_closed)
double_click_icon
# Up to 10 s for the pop-up to show.
for _ in $(seq 20); do
  shot noteopen_closed_double
  opened=$(popup_shown noteopen_closed_double)
  [ "$opened" -ge 400 ] && break
  sleep 0.5
done
echo "closed pop-up: yellow $closed -> $opened" >> "$log"
if [ "$closed" -ge 400 ]; then
  verdict noteopen-closed-opens 0 "cannot judge: the pop-up did not close with its button ($closed yellow pixels)"
else
  verdict noteopen-closed-opens "$([ "$opened" -ge 400 ] && echo 1)" \
    "a double click on the icon of a note with its pop-up closed: pop-up pixels $opened"
fi
SH
)

# ---- jsredo ----
# The linkscript run with Ctrl+Z and Ctrl+Y pressed in the JavaScript Editor after the typing:
# the saved script is the typed one whole.
jsredo_steps=${linkscript_steps//"xdotool type --delay 40 'app.alert(\"typed\");'"/"xdotool type --delay 40 'app.alert(\"typed\");'
  sleep 0.3
  xdotool key --clearmodifiers ctrl+z
  sleep 0.3
  xdotool key --clearmodifiers ctrl+y"}
jsredo_steps=${jsredo_steps//"verdict linkscript-typed-saved-and-run"/"verdict jsredo-ctrl-y-in-the-editor"}
jsredo_steps=${jsredo_steps//"shot linkscript_"/"shot jsredo_"}

for check in $checks; do
  case $check in
    headline) run_user headline headline_doc "$headline_steps" ;;
    keys) run_user keys keys_doc "$keys_steps" ;;
    print) RUN_WRAPPER="bash $root/tests/print/with_cups.sh" run_user print print_doc "$print_steps" ;;
    updates) run_user updates updates_doc "$updates_steps" ;;
    alert) run_user alert alert_doc "$alert_steps" '{"security/javascript": 1}' ;;
    formclick) run_user formclick formclick_doc "$formclick_steps" ;;
    fieldkeys) run_user fieldkeys fieldkeys_doc "$fieldkeys_steps" ;;
    tocclose) run_user tocclose tocclose_doc "$tocclose_steps" ;;
    submitask) run_user submitask submitask_doc "$submitask_steps" '{"security/javascript": 1}' ;;
    linkscript) run_user linkscript linkscript_doc "$linkscript_steps" '{"security/javascript": 1}' ;;
    ribbonkeys) run_user ribbonkeys ribbonkeys_doc "$ribbonkeys_steps" ;;
    headerrun) run_user headerrun manual_doc "$manual_lines
$headerrun_steps" ;;
    copyrun) run_user copyrun manual_doc "$manual_lines
$copyrun_steps" ;;
    saverun) run_user saverun manual_doc "$manual_lines
$saverun_steps" ;;
    handoverquit) run_user handoverquit handoverquit_doc "$manual_lines
$handoverquit_steps" ;;
    securitykeys) run_user securitykeys securitykeys_doc "$securitykeys_steps" ;;
    textpaste) run_user textpaste textpaste_doc "$textpaste_steps" ;;
    rebuiltword) run_user rebuiltword rebuiltword_doc "$rebuiltword_steps" ;;
    cjkbox) run_user cjkbox cjkbox_doc "$cjkbox_steps" ;;
    boxrounds) run_user boxrounds boxrounds_doc "$boxrounds_steps" ;;
    looptree) run_user looptree looptree_doc "$looptree_steps" ;;
    imagekeys) run_user imagekeys imagekeys_doc "$imagekeys_steps" ;;
    savedshapes) run_user savedshapes savedshapes_doc "$savedshapes_steps" ;;
    caretsave) run_user caretsave caretsave_doc "$caretsave_steps" '{"security/javascript": 1}' ;;
    redokeys) run_user redokeys redokeys_doc "$redokeys_steps" ;;
    saveascancel) run_user saveascancel saveascancel_doc "$saveascancel_steps" ;;
    formundo) run_user formundo formundo_doc "$formundo_steps" ;;
    sizebox) run_user sizebox sizebox_doc "$sizebox_steps" ;;
    noteopen) run_user noteopen noteopen_doc "$noteopen_steps" ;;
    jsredo) run_user jsredo linkscript_doc "$jsredo_steps" '{"security/javascript": 1}' ;;
    termalert | termsubmit)
      run_user "$check" "${check}_doc" "$termbox_steps" \
        '{"security/javascript": 1, "security/ask_before_submit_form_data_to_url": false}' ;;
    *) echo "unknown check $check" >&2; exit 2 ;;
  esac
done
cat "$results" > /dev/null
! grep -q "^FAIL" "$results"
