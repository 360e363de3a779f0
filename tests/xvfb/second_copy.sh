#!/usr/bin/env bash
# A second copy ends at once with exit code 0 and no window of its own, brings the first
# copy's main window to the front from each state it can be in, and writes back the values
# it read from the settings file.
. "$(dirname "$0")/lib.sh"
xv_init "$@"
xv_display

xv_install_app

# Starts a second copy with ARGS and checks what every case shares.
second_copy() {
  local what=$1 before
  shift
  before=$(xv_ini_values)
  # Dated back, so that a write by the second copy shows in the file's time.
  touch -d '2001-01-01 00:00:00' "$XV_INI"
  xv_start "$@"
  xv_expect_quiet_end "$XV_PID" 15 "$what"
  [[ $(xv_ini_values) == "$before" ]] || xv_fail "$what: settings changed by the second copy:
$(cat "$XV_INI")"
  [[ $(stat -c %Y "$XV_INI") -gt $(date -d '2001-01-02' +%s) ]] ||
    xv_fail "$what: the second copy did not write the settings"
}

expect_in_front() {
  local what=$1
  xv_until 5 xv_mapped "$first_win" || xv_fail "$what: the first copy's window is not shown again"
  xv_until 5 xv_is_active "$first_win" ||
    xv_fail "$what: the first copy's window is not the active window (active: $(xv_active_window))"
  [[ $(xv_main_windows | wc -l) == 1 ]] || xv_fail "$what: not exactly one main window"
  xv_log "$what: first copy's window in front, second copy gone"
}

xv_start
first=$XV_PID
xv_wait_main_window "$first"
first_win=$XV_WIN

# Behind another window.
xv_other_window
xv_activate "$XV_OTHER" || xv_fail "could not activate another window"
second_copy "behind another window"
expect_in_front "behind another window"

# Minimized without a notification area: it stays on the taskbar, iconified.
timeout 5 xdotool windowminimize "$first_win"
xv_until 5 xv_unmapped "$first_win" || xv_fail "minimize did not take the window off the screen"
second_copy "minimized"
expect_in_front "minimized"

xv_stop "$first" TERM
xv_expect_ini "$XV_INI_FORM_VALUES" "after the first copy's exit"

# Hidden in the notification area.
xv_start_tray
xv_start
first=$XV_PID
xv_wait_main_window "$first"
first_win=$XV_WIN
timeout 5 xdotool windowminimize "$first_win"
xv_until 5 xv_unmapped "$first_win" || xv_fail "minimize did not hide the window"
xv_wait_tray_icon
second_copy "hidden in the tray"
expect_in_front "hidden in the tray"

# A second copy started with "/minimized" may show an icon of its own, but only until it ends.
timeout 5 xdotool windowminimize "$first_win"
xv_until 5 xv_unmapped "$first_win" || xv_fail "minimize did not hide the window"
second_copy "second copy with /minimized" /minimized
xv_until 5 xv_one_tray_icon || xv_fail "icons in the tray after the second copy: $(xv_tray_icon_count)"
expect_in_front "second copy with /minimized"
xv_stop "$first" TERM

xv_finish
