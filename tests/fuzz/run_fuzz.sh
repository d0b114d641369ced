#!/usr/bin/env bash
# Builds the payload fuzzer with clang's libFuzzer, replays every input that once crashed a
# parser, then fuzzes for a fixed number of runs from a fixed seed, so a CI run is repeatable.
# Usage: run_fuzz.sh <clang++> <source root> <work dir> <runs>
set -euo pipefail
CXX=$1 ROOT=$2 WORK=$3 RUNS=$4
mkdir -p "$WORK/corpus"
SOURCES=("$ROOT/tests/fuzz/ipc_parse_fuzz.cpp" "$ROOT/orvlibcore/ipc/ipcdataserializator.cpp"
         "$ROOT/orvlibcore/ipc/ipcstreamreader.cpp" "$ROOT/orvlibcore/ipc/deletebatchoffilesdata.cpp")
BIN="$WORK/ipc_parse_fuzz"
# Rebuild only when a source or header it uses changed.
if [ ! -x "$BIN" ] || [ -n "$(find "$ROOT/tests/fuzz" "$ROOT/orvlibcore/ipc" "$ROOT/orvlibcore/httpmodule" \
      -newer "$BIN" -name '*.[ch]*' -print -quit)" ]; then
  "$CXX" -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$ROOT/orvlibcore" $(pkg-config --cflags Qt5Core) "${SOURCES[@]}" \
    $(pkg-config --libs Qt5Core) -o "$BIN.new"
  mv "$BIN.new" "$BIN"
fi
LIMITS=(-rss_limit_mb=2048 -malloc_limit_mb=512)
"$BIN" "${LIMITS[@]}" "$ROOT"/tests/fuzz/regressions/*
exec "$BIN" "${LIMITS[@]}" -seed=1 -runs="$RUNS" -max_total_time=240 -print_final_stats=1 \
  -artifact_prefix="$WORK/" "$WORK/corpus"
