#!/usr/bin/env bash
# "/minimized": with a notification area the program starts with only its icon, and the
# first double-click shows the window centred; without one the window starts minimized on
# the taskbar. The switch counts in any case, but only as a whole parameter.
. "$(dirname "$0")/lib.sh"
xv_init "$@"
xv_display tray

# Parameters -> how the program must start.
cases=(
  "/minimized|tray"
  "/MiniMIZED|tray"
  "first /minimized|tray"
  "/minimized2|shown"
  "minimized|shown"
  "-minimized|shown"
)

for entry in "${cases[@]}"; do
  args=${entry%|*} expected=${entry#*|}
  read -r -a argv <<<"$args"
  xv_install_app
  xv_start "${argv[@]}"
  app=$XV_PID
  case $expected in
    tray)
      xv_wait_tray_icon 15
      # The window stays off the screen, also a while after the icon came.
      sleep 1
      xv_has_main_window "$app" && xv_check_failed "'$args': the main window is shown"
      xv_double_click_icon
      xv_until 5 xv_has_main_window "$app" || xv_check_failed "'$args': double-click did not show the window"
      win=$(xv_main_windows "$app" | head -n 1)
      [[ -n $win ]] && ! xv_centred "$win" &&
        xv_check_failed "'$args': window not centred when first shown: $(xv_geometry "$win")"
      ;;
    shown)
      xv_until 15 xv_has_main_window "$app" || xv_check_failed "'$args': the window is not shown"
      xv_has_tray_icon && xv_check_failed "'$args': a tray icon although the window is shown"
      ;;
  esac
  xv_stop "$app" TERM
  xv_log "'$args': $expected"
done

# No notification area: minimized on the taskbar, never hidden without a way back.
xv_stop_tray
xv_install_app
xv_start /minimized
app=$XV_PID
xv_until 15 xv_main_window_any "$app" >/dev/null || xv_fail "no tray: no main window created"
win=$(xv_main_window_any "$app")
xv_until 5 xv_iconic "$win" ||
  xv_fail "no tray: window state is '$(xv_wm_state "$win")', not minimized"
xv_has_main_window "$app" && xv_fail "no tray: the window is on screen"
# The taskbar's way back: activating the window restores it.
timeout 5 xdotool windowactivate "$win" >/dev/null 2>&1
xv_until 5 xv_mapped "$win" || xv_fail "no tray: the minimized window could not be restored"
xv_until 2 xv_centred "$win" || xv_fail "no tray: window not centred when restored: $(xv_geometry "$win")"
xv_stop "$app" TERM
xv_log "no tray: the window started minimized"
xv_finish
