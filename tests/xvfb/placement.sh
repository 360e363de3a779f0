#!/usr/bin/env bash
# The main window and the about window stand centred by their outer frames (title bar and
# borders included) when first shown. The about window is owned by the main window: the two
# minimize together, whichever is minimized, and come back together, the about window on top
# with the focus, from the notification area as from the taskbar.
. "$(dirname "$0")/lib.sh"
xv_init "$@"
xv_display tray
xv_install_app

# Starts a copy, waits for its main window and opens Help > About; sets APP, WIN, ABOUT.
start_with_about() {
  xv_start
  APP=$XV_PID
  xv_wait_main_window "$APP"
  WIN=$XV_WIN
  xv_activate "$WIN" || xv_fail "main window not active"
  xv_open_about "$APP"
  ABOUT=$XV_ABOUT
}

# The about window stands above the main window and has the focus.
about_on_top() { xv_above "$ABOUT" "$WIN" && xv_is_active "$ABOUT"; }
both_off_screen() { xv_unmapped "$WIN" && xv_unmapped "$ABOUT"; }
# The main window hidden to the tray (withdrawn, not only minimized), the about window with it.
both_in_tray() { both_off_screen && [[ $(xv_wm_state "$WIN") != Iconic ]]; }
both_back() { xv_mapped "$WIN" && xv_mapped "$ABOUT" && about_on_top; }

# Minimizes WINDOW, then brings the two back by a double-click on the tray icon.
round_trip_through_tray() {
  local what=$1 window=$2
  timeout 5 xdotool windowminimize "$window"
  xv_until 5 both_in_tray || xv_fail "$what: a window stayed on screen or on the taskbar"
  xv_wait_tray_icon
  xv_double_click_icon
  xv_until 5 both_back || xv_fail "$what: the tray icon did not bring the about window back above the main window"
  xv_log "$what: both went to the tray and came back"
}

start_with_about
xv_until 5 xv_centred "$WIN" || xv_fail "main window not centred by its frame: $(xv_geometry "$WIN")"
xv_until 5 xv_centred "$ABOUT" || xv_fail "about window not centred by its frame: $(xv_geometry "$ABOUT")"
owner=$(timeout 5 xprop -id "$ABOUT" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p')
[[ -n $owner && $((owner)) == $((WIN)) ]] ||
  xv_fail "the about window is transient for '$owner', not for the main window $WIN"
xv_log "centred: main window $(xv_geometry "$WIN"), about window $(xv_geometry "$ABOUT"); the about window is owned by the main window"

round_trip_through_tray "about window minimized" "$ABOUT"
round_trip_through_tray "main window minimized" "$WIN"
round_trip_through_tray "about window minimized again" "$ABOUT"
timeout 5 xdotool key Return
xv_until 5 xv_unmapped "$ABOUT" || xv_fail "Return did not close the about window"
xv_stop "$APP" TERM

# Without a notification area the two are minimized on the taskbar and restored from there.
xv_stop_tray
start_with_about
timeout 5 xdotool windowminimize "$WIN"
xv_until 5 both_off_screen || xv_fail "no tray: a window stayed on screen"
xv_until 5 xv_iconic "$WIN" || xv_fail "no tray: the main window is not minimized on the taskbar"
timeout 5 xdotool windowactivate "$WIN" >/dev/null 2>&1
xv_until 5 both_back || xv_fail "no tray: restoring the main window did not bring the about window back above it"
xv_log "no tray: both were minimized on the taskbar and came back"
xv_stop "$APP" TERM
xv_finish
