#!/usr/bin/env bash
# Fails when a C++ file of ours drifts from .clang-format, and names each such file.
#   tools/format_check.sh          the files changed against the merge base with main
#   tools/format_check.sh --all    every .cpp and .h file of the repository
#   tools/format_check.sh FILE...  the files given
# CLANG_FORMAT picks the program (default clang-format-14, else clang-format).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
format=${CLANG_FORMAT:-$(command -v clang-format-14 || command -v clang-format)}
ours() { grep -E '\.(cpp|h)$' | grep -vE '^(third_party_build|engine)/' || true; }
if [ "${1:-}" = --all ]; then
  mapfile -t files < <(git ls-files | ours)
elif [ "$#" -gt 0 ]; then
  files=("$@")
else
  base=$(git merge-base HEAD main 2>/dev/null || git rev-parse HEAD)
  mapfile -t files < <({ git diff --name-only --diff-filter=d "$base"; git ls-files --others --exclude-standard; } | sort -u | ours)
fi
drift=0
for file in "${files[@]}"; do
  [ -f "$file" ] || continue
  if ! "$format" --style=file --dry-run -Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file (run: $format -i --style=file $file)"
    drift=1
  fi
done
exit "$drift"
