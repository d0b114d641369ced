#!/usr/bin/env bash
# Builds the payload fuzzer with clang's libFuzzer and runs it for a short time.
# Usage: run_fuzz.sh <clang++> <source root> <work dir> <seconds>
set -euo pipefail
CXX=$1 ROOT=$2 WORK=$3 SECONDS_TO_RUN=$4
mkdir -p "$WORK/corpus"
"$CXX" -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$ROOT/orvlibcore" $(pkg-config --cflags Qt5Core) \
  "$ROOT/tests/fuzz/ipc_parse_fuzz.cpp" \
  "$ROOT/orvlibcore/ipc/ipcdataserializator.cpp" \
  "$ROOT/orvlibcore/ipc/ipcstreamreader.cpp" \
  "$ROOT/orvlibcore/ipc/deletebatchoffilesdata.cpp" \
  $(pkg-config --libs Qt5Core) -o "$WORK/ipc_parse_fuzz"
# Starts from the corpus kept in the work dir (empty the first time).
exec "$WORK/ipc_parse_fuzz" -max_total_time="$SECONDS_TO_RUN" -rss_limit_mb=2048 -malloc_limit_mb=512 \
  -print_final_stats=1 -artifact_prefix="$WORK/" "$WORK/corpus"
