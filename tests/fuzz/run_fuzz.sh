#!/usr/bin/env bash
# Builds the payload fuzzer with clang's libFuzzer, replays every input that once crashed a
# parser, then fuzzes for a fixed number of runs from a fixed seed and an empty corpus, so a CI
# run is repeatable: a corpus kept from earlier runs would make each run try different inputs.
# Usage: run_fuzz.sh <clang++> <source root> <work dir> <runs>
set -euo pipefail
CXX=$1 ROOT=$2 WORK=$3 RUNS=$4
mkdir -p "$WORK"
rm -rf "$WORK/corpus" # left by older versions of this script
CORPUS=$(mktemp -d "$WORK/corpus.XXXXXX")
trap 'rm -rf "$CORPUS"' EXIT
SOURCES=("$ROOT/tests/fuzz/ipc_parse_fuzz.cpp" "$ROOT/orvlibcore/ipc/ipcdataserializator.cpp"
         "$ROOT/orvlibcore/ipc/ipcstreamreader.cpp" "$ROOT/orvlibcore/ipc/deletebatchoffilesdata.cpp")
BIN="$WORK/ipc_parse_fuzz"
# Rebuild only when a source or header it uses changed.
if [ ! -x "$BIN" ] || [ -n "$(find "$ROOT/tests/fuzz" "$ROOT/orvlibcore/ipc" "$ROOT/orvlibcore/httpmodule" \
      -newer "$BIN" -name '*.[ch]*' -print -quit)" ]; then
  "$CXX" -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$ROOT/orvlibcore" $(pkg-config --cflags Qt5Core) "${SOURCES[@]}" \
    $(pkg-config --libs Qt5Core) -o "$BIN.new.$$"
  mv "$BIN.new.$$" "$BIN"
fi
LIMITS=(-rss_limit_mb=2048 -malloc_limit_mb=512)
# Qt's per-process hash seed and address randomisation change which paths an input reaches.
export QT_HASH_SEED=0
RUN=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  RUN=(setarch "$(uname -m)" -R)
fi
"${RUN[@]}" "$BIN" "${LIMITS[@]}" "$ROOT"/tests/fuzz/regressions/*
# The time cap leaves the build above room within the test's time-out on a loaded machine.
"${RUN[@]}" "$BIN" "${LIMITS[@]}" -seed=1 -runs="$RUNS" -max_total_time=150 -print_final_stats=1 \
  -artifact_prefix="$WORK/" "$CORPUS"
