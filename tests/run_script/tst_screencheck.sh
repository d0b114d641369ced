#!/usr/bin/env bash
# scripts/lib/screen.sh on real X windows (no window manager, so a window keeps the size asked
# for): the signed-in main window counts as shown alone only when nothing else is viewable.
set -u
. "$1/scripts/lib/screen.sh"
MAIN="1120x700 Orvane Backup"

pids=()
finish() { [ ${#pids[@]} -eq 0 ] || kill "${pids[@]}" 2>/dev/null; }
trap finish EXIT
failures=0
check() { # description expected(0 true, 1 false) command...
  local what=$1 want=$2 got=0
  shift 2
  "$@" || got=1
  if [ "$got" = "$want" ]; then
    echo "PASS: $what"
  else
    echo "FAIL: $what (on screen: $(shown_windows | paste -sd ';'))"
    failures=$((failures + 1))
  fi
}
# Maps a window "WxH title" and waits until X shows it.
open_window() { # size title
  xmessage -title "$2" -geometry "$1+10+10" "$2" >/dev/null 2>&1 &
  pids+=($!)
  wait_for "$1 $2" present
}
wait_for() { # line present|absent
  local tries=0
  while :; do
    if shown_windows | grep -qxF "$1"; then [ "$2" = present ] && return 0
    else [ "$2" = absent ] && return 0; fi
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || { echo "FAIL: \"$1\" never $2"; exit 1; }
    sleep 0.1
  done
}

check "nothing shown" 1 only_window_shown "$MAIN"
open_window 1120x700 "Orvane Backup"
check "the main window alone" 0 only_window_shown "$MAIN"
open_window 460x220 "Error"
check "an error box beside it" 1 only_window_shown "$MAIN"
kill "${pids[1]}"
wait_for "460x220 Error" absent
check "the error box gone again" 0 only_window_shown "$MAIN"
# Unmapped, as Qt's hidden windows are: it has the title and size but is not shown.
xdotool search --name '^Orvane Backup$' windowunmap >/dev/null 2>&1
wait_for "$MAIN" absent
check "the main window unmapped" 1 only_window_shown "$MAIN"
open_window 500x500 "Orvane Backup Setup Wizard"
check "the setup wizard instead" 1 only_window_shown "$MAIN"
[ "$failures" -eq 0 ]
