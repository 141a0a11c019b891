#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The startup notification that the desktop entry's StartupNotify=true asks
# for: launched with DESKTOP_STARTUP_ID, as a desktop launches it, frelna
# ends that launch ("remove: ID=...") once its window shows, and the window
# carries the id; launched without one, it ends none.
#   startup_notify_test.sh FRELNA
source "$(dirname "$0")/lib.sh"
frelna=$1
e2e_start_desktop
log=$e2e_work/startup.log

# launch ID: frelna with DESKTOP_STARTUP_ID=ID, or none for "", while the
# listener watches the root window.
launch() {
  rm -f "$log"
  /usr/bin/python3 "$(dirname "$0")/startup_listener.py" "$log" 60 &
  listener=$!
  e2e_pids+=("$listener")
  poll 10 grep -qsx ready "$log" || fail "the listener did not start"
  if [[ -n "$1" ]]; then
    DESKTOP_STARTUP_ID=$1 e2e_launch "$frelna"
  else
    unset DESKTOP_STARTUP_ID
    e2e_launch "$frelna"
  fi
}

stop() {
  kill "$frelna_pid"
  e2e_wait_exit "$frelna_pid" 10
  kill "$listener" 2>/dev/null || true
}

id="frelna-e2e-$$-${RANDOM}_TIME$(date +%s)"
launch "$id"
# The value may be quoted, as GDK sends it.
poll 10 grep -qxE "remove: ID=(\"$id\"|$id)" "$log" ||
  fail "frelna did not end its startup notification; messages seen: $(tail -n +2 "$log")"
# On the window, or on its group's leader, where GDK puts it.
leader=$(xprop -id "$frelna_window" WM_CLIENT_LEADER | awk '{print $NF}')
property=$(xprop -id "$frelna_window" _NET_STARTUP_ID; xprop -id "$leader" _NET_STARTUP_ID)
grep -qxF "_NET_STARTUP_ID(UTF8_STRING) = \"$id\"" <<<"$property" ||
  fail "neither the window nor its leader $leader carries the startup id: $property"
stop

# Without an id there is no launch to end: once the window shows and frelna
# has answered, a mark sent after it is the first message the listener sees.
launch ""
e2e_settle
mark="remove: ID=mark-$$"
/usr/bin/python3 "$(dirname "$0")/startup_listener.py" --send "$mark"
poll 10 grep -qxF "$mark" "$log" || fail "the listener did not see the mark"
[[ "$(sed -n 2p "$log")" == "$mark" ]] || fail "frelna sent startup messages unasked: $(tail -n +2 "$log")"
stop
echo "startup notification ended for $id"
