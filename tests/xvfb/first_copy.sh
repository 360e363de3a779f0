#!/usr/bin/env bash
# A first copy shows its main window and creates the settings file beside itself; each of
# the termination signals ends it with exit code 0 through the normal shutdown, which
# writes the window's values.
. "$(dirname "$0")/lib.sh"
xv_init "$@"
xv_display

# Start without a settings file, then end with each signal. The file is changed while the
# copy runs, so the check also shows that the exit wrote it.
for signal in TERM HUP INT; do
  xv_install_app "first-$signal"
  xv_start
  xv_wait_main_window "$XV_PID"
  [[ $(xv_main_windows | wc -l) == 1 ]] || xv_fail "SIG$signal: more than one main window"
  xv_expect_ini "$XV_INI_FIRST_START" "SIG$signal: first start"
  xv_ini_set General FileMask stale
  xv_ini_set TextSearch1 TextToFind stale
  xv_stop "$XV_PID" "$signal"
  xv_expect_ini "$XV_INI_FORM_VALUES" "SIG$signal: after the exit"
  xv_log "SIG$signal: first start and exit wrote the expected values"
done

# A later start shows the values of the last exit and writes them back unchanged.
xv_install_app later
folder="$XV_WORK/some folder.d"
mkdir -p "$folder"
cat >"$XV_INI" <<EOF
[General]
UseSubFolders=0
FileMask=note*
InitialFolder=$folder/
[TextSearch1]
TextToFind=alpha beta
CaseSensitive=1
PartialMatching=0
[TextSearch2]
TextToFind= gamma
CaseSensitive=0
PartialMatching=1
EOF
expected=$(xv_ini_values)
xv_start
xv_wait_main_window "$XV_PID"
xv_ini_set General FileMask stale
xv_ini_set TextSearch2 TextToFind stale
xv_stop "$XV_PID" TERM
xv_expect_ini "$expected" "later start: values kept through a run"
xv_log "later start: stored values came back unchanged"

xv_finish
