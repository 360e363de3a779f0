#!/usr/bin/env bash
# The program's file replaced while it runs, as an update or a rebuild does (a new file renamed
# over it), or removed: the exit still writes the settings file beside the program, with the
# window's values, and leaves no other file there.
. "$(dirname "$0")/lib.sh"
xv_init "$@"
xv_display

for how in renamed removed; do
  xv_install_app "$how"
  xv_start
  pid=$XV_PID
  xv_wait_main_window "$pid"
  xv_expect_ini "$XV_INI_FIRST_START" "$how: first start"
  case $how in
    renamed) cp "$XV_APP" "$XV_APP.new" && mv -f "$XV_APP.new" "$XV_APP" ;;
    removed) rm -f "$XV_APP" ;;
  esac
  [[ $(readlink "/proc/$pid/exe") == *' (deleted)' ]] ||
    xv_fail "$how: the running copy's file was not replaced"
  # The exit must write the file again: a value changed meanwhile comes back.
  xv_ini_set General FileMask stale
  xv_stop "$pid" TERM
  xv_expect_ini "$XV_INI_FORM_VALUES" "$how: after the exit"
  expected=tarnwick.ini
  [[ $how == renamed ]] && expected=$'tarnwick\ntarnwick.ini'
  actual=$(ls -A "$(dirname "$XV_APP")")
  [[ $actual == "$expected" ]] || xv_fail "$how: the program's folder holds
$actual"
  xv_log "$how: the settings beside the program were written at the exit"
done

xv_finish
