# What X shows on $DISPLAY, for scripts that must tell which window is up. Sourced.

# The windows that X shows, one "WxH title" line each (Qt's hidden helper windows carry the
# titles too, but are never viewable).
shown_windows() {
  local id size name
  xwininfo -root -tree 2>/dev/null |
    sed -n 's/^ *\(0x[0-9a-f]*\) "\([^"]*\)": ([^)]*) *\([0-9]*x[0-9]*\)+.*/\1 \3 \2/p' |
    while read -r id size name; do
      if xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"; then
        echo "$size $name"
      fi
    done
}

# True when the one window shown is "WxH title" ($1): nothing else over or beside it.
only_window_shown() {
  [ "$(shown_windows)" = "$1" ]
}
