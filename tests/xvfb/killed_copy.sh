#!/usr/bin/env bash
# A copy killed with SIGKILL leaves its lock files and socket behind but blocks nobody: the
# next start runs as the first copy, can be activated, and the killed run wrote nothing.
. "$(dirname "$0")/lib.sh"
xv_init "$@"
xv_display
xv_install_app

xv_start
killed=$XV_PID
xv_wait_main_window "$killed"
xv_ini_set General FileMask left-by-killed-copy
before=$(cat "$XV_INI")
kill -KILL "$killed"
xv_wait_end "$killed" 10 || xv_fail "the killed copy did not end"
[[ $XV_RC == 137 ]] || xv_fail "the killed copy ended with $XV_RC, not by SIGKILL"
[[ $(cat "$XV_INI") == "$before" ]] || xv_fail "the killed copy changed the settings file"
leftovers=("$XV_RUNTIME"/*)
xv_log "left behind in the runtime folder: ${leftovers[*]##*/}"

# The next start is the first copy again.
xv_start
next=$XV_PID
xv_wait_main_window "$next"
next_win=$XV_WIN

# It owns the activation channel: a further copy ends and brings it forward.
xv_other_window
xv_activate "$XV_OTHER" || xv_fail "could not activate another window"
xv_start
xv_expect_quiet_end "$XV_PID" 15 "copy after the restart"
xv_until 5 xv_is_active "$next_win" || xv_fail "the restarted copy was not brought to the front"

xv_stop "$next" TERM
grep -qx 'FileMask=left-by-killed-copy' "$XV_INI" ||
  xv_fail "the restarted copy did not keep the value it read: $(cat "$XV_INI")"
xv_finish
