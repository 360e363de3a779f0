#!/usr/bin/env bash
# A settings file written elsewhere (CR LF line ends, a Latin-1 locale's bytes in each of the
# four texts, a line of its own) goes through a start and an exit of the real program
# byte for byte.
. "$(dirname "$0")/lib.sh"
xv_init "$@"
xv_display
xv_install_app

printf '%s\r\n' '; written by hand' '[General]' 'UseSubFolders=0' $'FileMask=caf\xe9*' \
  $'InitialFolder=/tmp/d\xe9j\xe0 vu/' '[TextSearch1]' $'TextToFind=na\xefve' 'CaseSensitive=1' \
  'PartialMatching=0' '[TextSearch2]' $'TextToFind=\xff\xfe' 'CaseSensitive=0' \
  'PartialMatching=1' >"$XV_INI"
cp "$XV_INI" "$XV_WORK/before.ini"
xv_start
xv_wait_main_window "$XV_PID"
xv_stop "$XV_PID" TERM
cmp -s "$XV_WORK/before.ini" "$XV_INI" || xv_fail "the exit changed the settings file:
$(od -c "$XV_INI" | head -n 20)"
xv_log "the settings file came back byte for byte"
xv_finish
