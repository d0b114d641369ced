#!/bin/bash
# stop-rgw.sh DATA_DIR
#
# Stops the daemons that tools/s3/start-rgw.sh started in DATA_DIR, using the
# pids it recorded in DATA_DIR/pids/.  A pid is only signalled if that process still
# runs with '-c DATA_DIR/ceph.conf' on its command line (no stale-pid kills).
# SIGTERM (radosgw, then osd+mgr, then the monitor), SIGKILL
# after STOP_TIMEOUT seconds (default 20).  Removes no files.
set -uo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DATA_DIR" >&2; exit 2; }
[ -d "$1" ] || { echo "stop-rgw: no such directory: $1" >&2; exit 1; }
D=$(cd "$1" && pwd -P)
CONF="$D/ceph.conf"
PIDS="$D/pids"
TIMEOUT=${STOP_TIMEOUT:-20}
T0=$(date +%s.%N)

ours() {   # ours NAME -> prints pid if that daemon of this DATA_DIR is running
    local p c
    p=$(cat "$PIDS/$1.pid" 2>/dev/null) || return 1
    [ -n "$p" ] || return 1
    c=$(tr '\0' ' ' 2>/dev/null <"/proc/$p/cmdline") || return 1
    [[ $c == *"-c $CONF "* ]] || return 1
    echo "$p"
}

running() {   # running PID -> 0 unless gone or a zombie (exited, not yet reaped)
    local st; st=$(sed 's/^.*) //' 2>/dev/null <"/proc/$1/stat") || return 1
    [ -n "$st" ] && [ "${st%% *}" != Z ]
}

stop_group() {   # stop_group NAME...
    local n p left t0 victims=()
    for n in "$@"; do
        if p=$(ours "$n"); then
            kill -TERM "$p" 2>/dev/null && victims+=("$n:$p")
        fi
    done
    [ ${#victims[@]} -gt 0 ] || return 0
    t0=$(date +%s)
    while :; do
        left=()
        for v in "${victims[@]}"; do running "${v#*:}" && left+=("$v"); done
        [ ${#left[@]} -gt 0 ] || break
        if [ $(( $(date +%s) - t0 )) -ge "$TIMEOUT" ]; then
            for v in "${left[@]}"; do
                echo "stop-rgw: ${v%%:*} (pid ${v#*:}) ignored SIGTERM for ${TIMEOUT}s, sending SIGKILL"
                kill -KILL "${v#*:}" 2>/dev/null
            done
            sleep 0.5; break
        fi
        sleep 0.05
    done
    for v in "${victims[@]}"; do echo "stop-rgw: stopped ${v%%:*} (pid ${v#*:})"; done
}

[ -d "$PIDS" ] || { echo "stop-rgw: no $PIDS, nothing to stop"; exit 0; }
# radosgw first and alone: with its OSD gone it hangs in shutdown (its own
# alarm is 120 s); then OSD and mgr; the monitor last (an OSD waits for it).
stop_group rgw.a
stop_group osd.0 mgr.x
stop_group mon.a
echo "stop-rgw: done in $(awk -v a="$T0" -v b="$(date +%s.%N)" 'BEGIN{printf "%.1f", b-a}')s"
