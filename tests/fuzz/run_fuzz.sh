#!/usr/bin/env bash
# Builds a fuzz target with clang's libFuzzer, replays every input that once crashed it (and its
# seed corpus, as a plain regression run), then fuzzes for a fixed number of runs from a fixed
# seed and the fixed seed corpus, so a CI run is repeatable: a corpus kept from earlier runs
# would make each run try different inputs.
# Usage: run_fuzz.sh <clang++> <source root> <work dir> <runs> [target, default ipc_parse_fuzz]
set -euo pipefail
CXX=$1 ROOT=$2 WORK=$3 RUNS=$4 TARGET=${5:-ipc_parse_fuzz}
MOCS=()
UNPROBED=()
MODULES=(Qt5Core)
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
  ipc_frame_fuzz)
    IPC="$ROOT/orvlibcore/ipc"
    SOURCES=("$ROOT/tests/fuzz/ipc_frame_fuzz.cpp" "$IPC/ipcsocketqt.cpp" "$IPC/iipcclient.cpp" "$IPC/iipcservice.cpp"
             "$IPC/ipcclientqt.cpp" "$IPC/ipcmessage.cpp" "$IPC/ipcmessagetypes.cpp" "$IPC/ipchandshake.cpp"
             "$IPC/ipcdataserializator.cpp" "$IPC/ipcstreamreader.cpp" "$IPC/deletebatchoffilesdata.cpp"
             "$IPC/localsocketpath.cpp" "$ROOT/orvlibcore/coresettings.cpp" "$ROOT/orvlibcore/crypto/cryptohandler.cpp"
             "$ROOT/orvlibcore/crypto/blowfishcipher.cpp")
    UNPROBED=("$ROOT/orvlibcore/crypto/blowfish.cpp")
    MOCS=("$IPC/iipcclient.h" "$IPC/iipcservice.h" "$IPC/iipcsocket.h" "$IPC/iipcserver.h" "$IPC/ipcsocketqt.h"
          "$IPC/ipcclientqt.h")
    MODULES=(Qt5Core Qt5Network libcrypto)
    WATCH=("$ROOT/tests/fuzz" "$IPC" "$ROOT/orvlibcore/crypto" "$ROOT/orvlibcore/coresettings.cpp")
    INCLUDES=(-I"$ROOT/orvlibcore")
    SEEDS=("$ROOT"/tests/fuzz/corpus/ipc_frame_fuzz/*)
    REPLAY=("${SEEDS[@]}")
    EXTRA=()
    ;;
  backend_reply_fuzz)
    SOURCES=("$ROOT/tests/fuzz/backend_reply_fuzz.cpp" "$ROOT/service/communication/backendreplyreader.cpp"
             "$ROOT/service/communication/apperrorcodes.cpp" "$ROOT/service/backup/backuputils.cpp"
             "$ROOT/orvlibcore/utils/jsonprocessor.cpp")
    WATCH=("$ROOT/tests/fuzz" "$ROOT/service/communication" "$ROOT/service/backup/backuputils.cpp"
           "$ROOT/service/backup/backuputils.h" "$ROOT/orvlibcore/utils" "$ROOT/orvlibcore/orvconstants.h")
    INCLUDES=(-I"$ROOT/orvlibcore" -I"$ROOT/service")
    SEEDS=("$ROOT"/tests/fuzz/corpus/backend_reply_fuzz/*)
    REPLAY=("${SEEDS[@]}")
    # The repeated-key leak inside Qt's JSON object, as for the support replies below.
    EXTRA=(-detect_leaks=0)
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    ;;
  listing_reply_fuzz)
    SOURCES=("$ROOT/tests/fuzz/listing_reply_fuzz.cpp" "$ROOT/desktop/processingunits/listingpager.cpp"
             "$ROOT/orvlibcore/utils/jsonprocessor.cpp")
    WATCH=("$ROOT/tests/fuzz" "$ROOT/desktop/processingunits/listingpager.cpp" "$ROOT/desktop/processingunits/listingpager.h"
           "$ROOT/orvlibcore/utils")
    INCLUDES=(-I"$ROOT/orvlibcore" -I"$ROOT/desktop")
    SEEDS=("$ROOT"/tests/fuzz/corpus/listing_reply_fuzz/*)
    REPLAY=("${SEEDS[@]}")
    # As above.
    EXTRA=(-detect_leaks=0)
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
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
# Rebuild only when a source or header it uses changed (this script included).
if [ ! -x "$BIN" ] || [ -n "$(find "${WATCH[@]}" "$0" -newer "$BIN" \( -name '*.[ch]*' -o -name '*.sh' \) -print -quit)" ]; then
  # QObject classes need their meta-object code, made here as the build's moc would.
  MOC_OUT=()
  if [ ${#MOCS[@]} -gt 0 ]; then
    MOC_DIR="$WORK/moc"
    mkdir -p "$MOC_DIR"
    MOC="$(pkg-config --variable=host_bins Qt5Core)/moc"
    for header in "${MOCS[@]}"; do
      out="$MOC_DIR/moc_$(basename "${header%.h}").cpp"
      "$MOC" "${INCLUDES[@]}" "$header" -o "$out"
      MOC_OUT+=("$out")
    done
  fi
  # Sources whose coverage would only slow the search (the cipher's key schedule runs in every
  # input, and no input steers it): still under the sanitizers, without the fuzzer's probes.
  PLAIN_OBJ=()
  for source in "${UNPROBED[@]}"; do
    obj="$WORK/$(basename "${source%.cpp}").plain.o"
    "$CXX" -std=c++17 -g -O1 -fPIC -fsanitize=address,undefined -fno-sanitize-recover=undefined \
      "${INCLUDES[@]}" $(pkg-config --cflags "${MODULES[@]}") -c "$source" -o "$obj"
    PLAIN_OBJ+=("$obj")
  done
  "$CXX" -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    "${INCLUDES[@]}" $(pkg-config --cflags "${MODULES[@]}") "${SOURCES[@]}" "${MOC_OUT[@]}" "${PLAIN_OBJ[@]}" \
    $(pkg-config --libs "${MODULES[@]}") -o "$BIN.new.$$"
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
