#!/usr/bin/env bash
# Runs one test program under an X server of its own. The server takes the first free display
# itself (-displayfd), so tests started at the same moment never pick the same one (choosing a
# number first and starting the server after, as xvfb-run -a does, races between them).
set -u
dir=$(mktemp -d)
xvfb=
child=
finish() {
  [ -n "$child" ] && kill "$child" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
trap finish EXIT
trap 'exit 143' TERM INT

Xvfb -displayfd 3 -screen 0 "${ORV_XVFB_SCREEN:-1600x1000x24}" -nolisten tcp \
  3>"$dir/display" >"$dir/xvfb.log" 2>&1 </dev/null &
xvfb=$!
until [ -s "$dir/display" ]; do
  if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "xvfb-test: the X server did not start" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done
export DISPLAY=":$(head -n 1 "$dir/display")"

"$@" &
child=$!
wait "$child"
rc=$?
child=
exit "$rc"
