#!/usr/bin/env bash
# The tray icon: none until the first minimize; minimizing hides the window to the icon; a
# double-click toggles the window; the right button's release, not its press, opens the menu
# where it was released, with the shown window brought to the front first; the menu's
# restore item brings a hidden window back and its exit item ends the program through the
# normal shutdown.
. "$(dirname "$0")/lib.sh"
xv_init "$@"
xv_display tray
xv_install_app

xv_start
app=$XV_PID
xv_wait_main_window "$app"
win=$XV_WIN
sleep 0.5
xv_lacks_tray_icon || xv_fail "a tray icon before the first minimize"

timeout 5 xdotool windowminimize "$win"
xv_until 5 xv_unmapped "$win" || xv_fail "minimize left the window on screen"
xv_wait_tray_icon
[[ $(xv_wm_state "$win") != Iconic ]] || xv_fail "minimize iconified the window instead of hiding it to the tray"
xv_log "minimize: window hidden, icon at $XV_ICON_X,$XV_ICON_Y"

xv_double_click_icon
xv_until 5 xv_mapped "$win" || xv_fail "double-click did not show the hidden window"
xv_has_tray_icon || xv_fail "the icon went away when the window was restored"
xv_double_click_icon
xv_until 5 xv_unmapped "$win" || xv_fail "double-click did not hide the shown window"
xv_double_click_icon
xv_until 5 xv_mapped "$win" || xv_fail "second double-click did not show the window again"
xv_log "double-click: toggles the window"

# Another window has the focus; the right button goes down on one spot of the icon and
# comes up on another.
xv_other_window
xv_activate "$XV_OTHER" || xv_fail "the other window did not get the focus"
timeout 5 xdotool mousemove $((XV_ICON_X - 6)) $((XV_ICON_Y - 6)) mousedown 3
sleep 0.7
xv_lacks_popup || xv_fail "the menu opened on the right button's press"
released_x=$((XV_ICON_X + 5)) released_y=$((XV_ICON_Y + 5))
timeout 5 xdotool mousemove "$released_x" "$released_y" mouseup 3
xv_until 3 xv_has_popup || xv_fail "the menu did not open on the right button's release"
menu=$(xv_popups | head -n 1)
read -r menu_x menu_y menu_w _ < <(timeout 5 xwininfo -id "$menu" |
  sed -n 's/^ *Absolute upper-left [XY]: *//p; s/^ *Width: *//p; s/^ *Height: *//p' | tr '\n' ' ')
# Its top left corner at the release, or, where the menu would pass the screen's right edge,
# its top right corner at that edge.
[[ $menu_y == "$released_y" ]] && { [[ $menu_x == "$released_x" ]] || ((menu_x + menu_w == XV_SCREEN_W)); } ||
  xv_fail "menu at $menu_x,$menu_y (${menu_w} wide), released at $released_x,$released_y"
xv_is_active "$win" || xv_fail "the main window was not brought to the front before the menu"
xv_above "$win" "$XV_OTHER" || xv_fail "the main window is not above the other window: $(xv_stacking)"
timeout 5 xdotool key Escape
xv_until 5 xv_lacks_popup || xv_fail "Escape did not close the menu"
xv_log "right button: the menu opens at the release, the main window in front"

# Hidden again (by double-click, not minimize): the menu's restore item shows it.
xv_double_click_icon
xv_until 5 xv_unmapped "$win" || xv_fail "double-click did not hide the window"
xv_open_tray_menu
timeout 5 xdotool key r
xv_until 5 xv_mapped "$win" || xv_fail "Restore Main Form did not show the window"
xv_log "menu: Restore Main Form shows the hidden window"

# Exit from the menu, while the window is hidden, writes the window's values.
timeout 5 xdotool windowminimize "$win"
xv_until 5 xv_unmapped "$win" || xv_fail "minimize left the window on screen"
xv_ini_set General FileMask stale
xv_ini_set TextSearch2 TextToFind stale
xv_open_tray_menu
timeout 5 xdotool key x
xv_wait_end "$app" 10 || xv_fail "Exit from the tray menu did not end the program"
[[ $XV_RC == 0 ]] || xv_fail "Exit from the tray menu: exit code $XV_RC"
xv_expect_ini "$XV_INI_FORM_VALUES" "after Exit from the tray menu"
xv_log "menu: Exit ends the program and writes the settings"
xv_finish
