#!/usr/bin/env bash
# Runs every libFuzzer target (the PDF layer's, the text-document stream's, the image file
# check's, the template files', the converter's, the program's records inside a PDF, search
# and blackening over a document's text, the signature check's, the reading positions', the
# font-face cache's, the settings file's, the texts file's and the update news') at the same
# time, each for the same number of seconds, on a working copy of the seed corpus that the
# tests write; fails when any target finds a crash, a sanitizer report, a timeout or runs out
# of memory.
# The mutations start from a fixed seed and stop after a fixed number of inputs per target
# (or the seconds, when they come first), so a run that passed passes again on the same
# sources; PDFQ_FUZZ_SEED=0 and PDFQ_FUZZ_RUNS=-1 explore freely for as long as SECONDS.
#   tools/fuzz.sh FUZZ_BUILD_DIR SEED_CORPUS_DIR [SECONDS]
# Each target's log, its grown corpus and any crashing input stay in FUZZ_BUILD_DIR/fuzz-run.
set -euo pipefail
fdir=$1
seeds=$2
seconds=${3:-60}
run="$fdir/fuzz-run"
targets=(document_load content annotations import save text_stream image_probe templates converter
  private_data page_text signature view_state font_face_cache settings texts update_news)
# Inputs per target in a run: about what each reaches in a minute on eight cores.
declare -A runs=([document_load]=30000 [content]=2500 [annotations]=2500 [import]=4000 [save]=10000
  [text_stream]=200000 [image_probe]=20000 [templates]=20000 [converter]=3000
  [private_data]=50000 [page_text]=2500 [signature]=4000 [view_state]=50000 [font_face_cache]=12000 [settings]=8000 [texts]=100000 [update_news]=50000)
# Where each target's program lies in the fuzz build.
declare -A dirs=([text_stream]=tests/text [image_probe]=tests/model [templates]=tests/templates
  [converter]=tests/converter [private_data]=tests/model [page_text]=tests/model
  [signature]=tests/panels [view_state]=tests/view [font_face_cache]=tests/text
  [settings]=tests/services [texts]=tests/shell [update_news]=tests/shell)
# Targets that start from another target's seeds: the converter, search and blackening read
# the documents the PDF layer's loader does.
declare -A seedsof=([converter]=document_load [page_text]=document_load)
seed=${PDFQ_FUZZ_SEED:-1}
rm -rf "$run"
mkdir -p "$run"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for t in "${targets[@]}"; do
  from=${seedsof[$t]:-$t}
  [ -d "$seeds/$from" ] || { echo "[fuzz] no seeds for $t in $seeds" >&2; exit 1; }
  mkdir -p "$run/$t-corpus"
  n=${PDFQ_FUZZ_RUNS:-${runs[$t]}}
  "$fdir/${dirs[$t]:-tests/pdf/fuzz}/pdfq_fuzz_$t" -max_total_time="$seconds" -seed="$seed" -runs="$n" \
    -print_final_stats=1 \
    -detect_leaks=0 -timeout=60 -rss_limit_mb=4096 -max_len=262144 \
    -artifact_prefix="$run/$t-" "$run/$t-corpus" "$seeds/$from" >"$run/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  rc=0
  wait "${pids[$i]}" || rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/$t.log" | tail -1)
  printf '[fuzz] %-14s %s executions, exit %d\n' "$t" "${runs:-?}" "$rc"
  if [ "$rc" -ne 0 ]; then
    failed=1
    grep -E "ERROR|runtime error|SUMMARY|Test unit written" "$run/$t.log" | head -20 >&2 || true
  fi
done
exit "$failed"
