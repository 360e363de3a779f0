#!/usr/bin/env bash
# Screenshots of the program's windows under Xvfb, for looking at (not a test):
#   screenshots.sh OUTDIR [PATH-TO-tarnwick]
# splash.png (taken while the splash window is up), page1.png .. page4.png (Alt+1 .. Alt+4),
# about.png (Help > About...), tray-menu-shown.png and tray-menu-hidden.png (the icon's
# menu with the window shown and hidden).
out=${1:?usage: screenshots.sh OUTDIR [PATH-TO-tarnwick]}
program=${2:-$(dirname "$0")/../../build/app/tarnwick}
. "$(dirname "$0")/lib.sh"
xv_init "$program"
mkdir -p "$out" || exit 2
xv_display tray
xv_install_app

splash_shown() {
  timeout 5 xdotool search --onlyvisible --name '^Brelmont Pty Ltd$' 2>/dev/null | head -n 1 | grep .
}

# The splash is up for half a second: shoot as soon as it is mapped, and again from a new
# start if it was gone before the picture was complete.
for try in 1 2 3; do
  rm -f "$XV_INI"
  xv_start
  app=$XV_PID
  xv_until 10 splash_shown >/dev/null || xv_fail "no splash window"
  xv_screenshot "$out/splash.png"
  splash_shown >/dev/null && break
  xv_log "splash gone during the picture (try $try)"
  [[ $try == 3 ]] && break
  xv_stop "$app" TERM
done
xv_wait_main_window "$app"
win=$XV_WIN
xv_activate "$win" || xv_fail "main window not active"

for page in 1 2 3 4; do
  timeout 5 xdotool key "alt+$page"
  sleep 0.5
  xv_screenshot "$out/page$page.png"
done
timeout 5 xdotool key alt+1

xv_open_about "$app"
sleep 0.3
xv_screenshot "$out/about.png"
timeout 5 xdotool key Escape
about_gone() { ! xv_about_window "$app" >/dev/null; }
xv_until 5 about_gone || xv_fail "the about window did not close"

# The icon comes with the first minimize; a double-click brings the window back.
timeout 5 xdotool windowminimize "$win"
xv_until 5 xv_unmapped "$win" || xv_fail "minimize did not hide the window"
xv_wait_tray_icon
xv_double_click_icon
xv_until 5 xv_mapped "$win" || xv_fail "double-click did not show the window"
sleep 0.5
xv_open_tray_menu
sleep 0.3
xv_screenshot "$out/tray-menu-shown.png"
timeout 5 xdotool key Escape
xv_until 5 xv_lacks_popup || xv_fail "the tray menu did not close"
timeout 5 xdotool windowminimize "$win"
xv_until 5 xv_unmapped "$win" || xv_fail "minimize did not hide the window"
sleep 0.5
xv_open_tray_menu
sleep 0.3
xv_screenshot "$out/tray-menu-hidden.png"
timeout 5 xdotool key Escape
xv_stop "$app" TERM
xv_log "saved in $out: $(cd "$out" && echo *.png)"
