#!/usr/bin/env bash
# Fuzzes the workbook parser with libFuzzer for a fixed budget.
#   tools/fuzz-readbook.sh [SECONDS] [WORKDIR]
# Needs clang with its libFuzzer runtime; without it, says so and stops. The
# seeds are the workbook fixtures; crashes land in WORKDIR/crashes. SANITIZE=fuzzer
# leaves out AddressSanitizer, so only faults that crash a plain build stop it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
budget="${1:-300}"
work="${2:-/tmp/tillvane-fuzz}"
cxx="${CLANGXX:-clang++}"
if ! command -v "$cxx" >/dev/null; then
  echo "clang++ is not installed: the fuzz target is not built." >&2
  exit 0
fi
probe="$(mktemp -d)"
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! "$cxx" -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  rm -rf "$probe"
  echo "clang's libFuzzer runtime is missing: the fuzz target is not built." >&2
  exit 0
fi
rm -rf "$probe"
mkdir -p "$work/corpus" "$work/crashes"
cp "$here"/tests/fixtures/platform/*.xls "$here"/tests/fixtures/platform/*.xlsx "$work/corpus/" 2>/dev/null || true
"$cxx" -std=c++20 -O1 -g -fPIC -fsanitize="${SANITIZE:-fuzzer,address,undefined}" \
  -I"$here/src" $(pkg-config --cflags Qt6Core freexl libzip) \
  "$here/tools/fuzz/readbook.cpp" "$here/src/platform/sheetparse.cpp" "$here/src/platform/xlsparse.cpp" \
  "$here/src/platform/xlsxparse.cpp" \
  $(pkg-config --libs Qt6Core freexl libzip) -o "$work/fuzz-readbook"
cd "$work"
ASAN_OPTIONS=detect_leaks=0 ./fuzz-readbook ${FUZZ_FLAGS:-} -max_total_time="$budget" -rss_limit_mb=2048 -timeout=20 \
  -artifact_prefix=crashes/ -print_final_stats=1 corpus
