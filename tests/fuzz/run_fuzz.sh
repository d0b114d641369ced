#!/usr/bin/env bash
# Builds a fuzz target with clang's libFuzzer, replays every input that once crashed it (and its
# seed corpus, as a plain regression run), then fuzzes for a fixed number of runs from a fixed
# seed and the fixed seed corpus, so a CI run is repeatable: a corpus kept from earlier runs
# would make each run try different inputs.
# Usage: run_fuzz.sh <clang++> <source root> <work dir> <runs> [target, default ipc_parse_fuzz]
set -euo pipefail
CXX=$1 ROOT=$2 WORK=$3 RUNS=$4 TARGET=${5:-ipc_parse_fuzz}
case "$TARGET" in
  ipc_parse_fuzz)
    SOURCES=("$ROOT/tests/fuzz/ipc_parse_fuzz.cpp" "$ROOT/orvlibcore/ipc/ipcdataserializator.cpp"
             "$ROOT/orvlibcore/ipc/ipcstreamreader.cpp" "$ROOT/orvlibcore/ipc/deletebatchoffilesdata.cpp")
    WATCH=("$ROOT/tests/fuzz" "$ROOT/orvlibcore/ipc" "$ROOT/orvlibcore/httpmodule")
    INCLUDES=(-I"$ROOT/orvlibcore")
    REPLAY=("$ROOT"/tests/fuzz/regressions/*)
    SEEDS=()
    EXTRA=()
    ;;
  support_tickets_reply_fuzz)
    SOURCES=("$ROOT/tests/fuzz/support_tickets_reply_fuzz.cpp" "$ROOT/desktop/support/supportreplyreader.cpp"
             "$ROOT/orvlibcore/utils/jsonprocessor.cpp" "$ROOT/desktop/databasemodule/ticketdata.cpp"
             "$ROOT/desktop/databasemodule/ticketmessagedata.cpp")
    WATCH=("$ROOT/tests/fuzz" "$ROOT/desktop/support" "$ROOT/desktop/databasemodule" "$ROOT/orvlibcore/utils")
    INCLUDES=(-I"$ROOT/orvlibcore" -I"$ROOT/desktop")
    SEEDS=("$ROOT"/tests/support_tickets/fixtures/*)
    REPLAY=("${SEEDS[@]}")
    # Qt 5.15's JSON object leaks the earlier value of a repeated key ({"m":[{}],"m":""}) inside
    # Qt itself, whose stacks carry no names to suppress by; memory errors are still caught.
    EXTRA=(-detect_leaks=0)
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    ;;
  *) echo "unknown fuzz target $TARGET" >&2; exit 2 ;;
esac
mkdir -p "$WORK"
rm -rf "$WORK/corpus" # left by older versions of this script
CORPUS=$(mktemp -d "$WORK/corpus.XXXXXX")
trap 'rm -rf "$CORPUS"' EXIT
if [ ${#SEEDS[@]} -gt 0 ]; then
  cp "${SEEDS[@]}" "$CORPUS/"
fi
BIN="$WORK/$TARGET"
# Rebuild only when a source or header it uses changed.
if [ ! -x "$BIN" ] || [ -n "$(find "${WATCH[@]}" -newer "$BIN" -name '*.[ch]*' -print -quit)" ]; then
  "$CXX" -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    "${INCLUDES[@]}" $(pkg-config --cflags Qt5Core) "${SOURCES[@]}" \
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
"${RUN[@]}" "$BIN" "${LIMITS[@]}" "${EXTRA[@]}" "${REPLAY[@]}"
# The time cap leaves the build above room within the test's time-out on a loaded machine.
"${RUN[@]}" "$BIN" "${LIMITS[@]}" "${EXTRA[@]}" -seed=1 -runs="$RUNS" -max_total_time=150 -print_final_stats=1 \
  -artifact_prefix="$WORK/" "$CORPUS"
