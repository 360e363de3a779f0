#!/usr/bin/env bash
# The main window and the about window stand centred by their outer frames (title bar and
# borders included) when first shown.
. "$(dirname "$0")/lib.sh"
xv_init "$@"
xv_display
xv_install_app

about_window() {
  timeout 5 xdotool search --all --onlyvisible --pid "$1" --name '^About$' 2>/dev/null | head -n 1 | grep .
}

xv_start
app=$XV_PID
xv_wait_main_window "$app"
win=$XV_WIN
xv_until 5 xv_centred "$win" || xv_fail "main window not centred by its frame: $(xv_geometry "$win")"
xv_activate "$win" || xv_fail "main window not active"
timeout 5 xdotool key alt+h
sleep 0.3
timeout 5 xdotool key a
xv_until 5 about_window "$app" >/dev/null || xv_fail "Help > About did not open the about window"
about=$(about_window "$app")
xv_until 5 xv_centred "$about" || xv_fail "about window not centred by its frame: $(xv_geometry "$about")"
xv_log "centred: main window $(xv_geometry "$win"), about window $(xv_geometry "$about")"
xv_stop "$app" TERM
xv_finish
