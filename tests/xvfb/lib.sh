# Shared helpers for the real-window checks: a private X server with a window manager and,
# when asked, a notification area; private copies of the program; bounded waits; cleanup.
# Source it from a test script: . "$(dirname "$0")/lib.sh"
#
# Every process started here is recorded and ended on exit, also when the script is
# killed (a watchdog ends what the script left behind). Every wait has a deadline.

set -u
shopt -s nullglob

XV_SCREEN_W=1024
XV_SCREEN_H=768
XV_NAME=$(basename "$0" .sh)
XV_WORK=
XV_TRACKED=()          # "pid starttime" of every process started here
XV_WATCHDOG=
XV_XVFB="" XV_WM="" XV_TRAY=""
XV_APP="" XV_INI="" XV_RUNTIME=""
XV_COPIES=0
XV_FAILURES=0

# ---------------------------------------------------------------- reporting

xv_log() { printf '[%s] %s\n' "$XV_NAME" "$*"; }

# Prints what may explain a failure: the program's output and a screenshot.
xv_dump() {
  local log
  for log in "$XV_WORK"/copy-*.log; do
    [[ -s $log ]] && { echo "--- $(basename "$log")"; tail -n 20 "$log"; }
  done
  if [[ -n ${DISPLAY:-} && -n ${XV_ARTIFACTS:-} ]]; then
    mkdir -p "$XV_ARTIFACTS"
    local shot="$XV_ARTIFACTS/$XV_NAME-failure-$(date +%H%M%S)-$$.png"
    timeout 10 import -window root "$shot" 2>/dev/null && echo "--- screen at failure: $shot"
  fi
}

# Ends the test at once.
xv_fail() {
  echo "FAIL [$XV_NAME]: $*" >&2
  xv_dump >&2
  exit 1
}

# Records a failed check and goes on, so that one run shows every failing case of a table.
xv_check_failed() {
  echo "FAIL [$XV_NAME]: $*" >&2
  XV_FAILURES=$((XV_FAILURES + 1))
}

xv_finish() {
  if ((XV_FAILURES > 0)); then
    xv_dump >&2
    echo "[$XV_NAME] $XV_FAILURES check(s) failed" >&2
    exit 1
  fi
  xv_log "passed"
  exit 0
}

# ---------------------------------------------------------------- processes

xv_starttime() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  stat=${stat##*) }
  # Field 22 of stat, counted from the state (field 3).
  set -- $stat
  echo "${20}"
}

xv_track() {
  local start
  start=$(xv_starttime "$1") || return 0
  XV_TRACKED+=("$1 $start")
  printf '%s %s\n' "$1" "$start" >>"$XV_WORK/pids"
}

# True while the process runs (a zombie counts as ended).
xv_alive() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  stat=${stat##*) }
  [[ ${stat:0:1} != Z ]]
}

xv_gone() { ! xv_alive "$1"; }

# Ends one recorded process: TERM, then KILL after a grace period; only when it is still the
# process that was started (same start time), never a later one with a reused id.
xv_end_process() {
  local pid=$1 start=$2 now i
  now=$(xv_starttime "$pid") || return 0
  [[ $now == "$start" ]] || return 0
  kill -TERM "$pid" 2>/dev/null
  for ((i = 0; i < 30; i++)); do
    xv_alive "$pid" || break
    sleep 0.1
  done
  xv_alive "$pid" && kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}

xv_cleanup() {
  local status=$? i entry
  trap - EXIT INT TERM HUP
  [[ -n $XV_WATCHDOG ]] && { kill -TERM "$XV_WATCHDOG" 2>/dev/null; wait "$XV_WATCHDOG" 2>/dev/null; }
  # Last started first: the program copies before the tray, the window manager and the server.
  for ((i = ${#XV_TRACKED[@]} - 1; i >= 0; i--)); do
    entry=${XV_TRACKED[i]}
    xv_end_process ${entry% *} ${entry#* }
  done
  if [[ -n $XV_WORK && -d $XV_WORK ]]; then
    if [[ -n ${XV_KEEP:-} ]]; then
      echo "[$XV_NAME] kept $XV_WORK" >&2
    else
      rm -rf "$XV_WORK"
    fi
  fi
  exit "$status"
}

# Ends what a killed script left behind; it watches the script and acts only once it is gone.
xv_start_watchdog() {
  local parent=$$ work=$XV_WORK
  (
    trap 'exit 0' TERM
    trap '' INT HUP
    while kill -0 "$parent" 2>/dev/null; do sleep 1; done
    [[ -f $work/pids ]] || exit 0
    tac "$work/pids" | while read -r pid start; do
      now=$(xv_starttime "$pid") || continue
      [[ $now == "$start" ]] && kill -KILL "$pid" 2>/dev/null
    done
    [[ -z ${XV_KEEP:-} ]] && rm -rf "$work"
  ) </dev/null >/dev/null 2>&1 &
  XV_WATCHDOG=$!
}

# Sets up the test's private folder and the cleanup; the argument is the program to test.
xv_init() {
  XV_PROGRAM=${1:-}
  [[ -n $XV_PROGRAM && -x $XV_PROGRAM ]] || { echo "usage: $0 PATH-TO-tarnwick" >&2; exit 2; }
  # Without the X tools the checks cannot run: exit code 77 tells CTest to skip them.
  local tool
  for tool in Xvfb openbox trayer xdotool xwininfo xprop xdpyinfo xmessage import compare identify timeout; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 77; }
  done
  # The tray probe is built beside the tests: build/tests/xvfb next to build/app.
  local probe
  probe="$(dirname "$XV_PROGRAM")/../tests/xvfb/tarnwick_tray_probe"
  [[ -z ${XV_TRAY_PROBE:-} && -x $probe ]] && XV_TRAY_PROBE=$probe
  if [[ -n ${XV_TRAY_PROBE:-} && ! -x $XV_TRAY_PROBE ]]; then
    echo "[$XV_NAME] no tray probe at $XV_TRAY_PROBE: waiting for trayer's panel instead" >&2
    XV_TRAY_PROBE=
  fi
  XV_WORK=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-xvfb.XXXXXX") || exit 2
  : >"$XV_WORK/pids"
  trap xv_cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP
  xv_start_watchdog
  # The program's single-instance files go into a folder of this test alone.
  XV_RUNTIME="$XV_WORK/runtime"
  mkdir -m 0700 "$XV_RUNTIME"
  unset DISPLAY
}

# ---------------------------------------------------------------- waiting

# Milliseconds since the epoch, without a fork.
xv_now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((t / 1000)); }

# "2.5" -> 2500.
xv_ms() {
  local s=$1 whole frac=
  whole=${s%%.*}
  [[ $s == *.* ]] && frac=${s#*.}
  frac="${frac}000"
  echo $((10#${whole:-0} * 1000 + 10#${frac:0:3}))
}

# Polls COMMAND every 50 ms until it succeeds or SECONDS have passed.
xv_until() {
  local end=$(($(xv_now_ms) + $(xv_ms "$1")))
  shift
  while :; do
    "$@" && return 0
    (($(xv_now_ms) >= end)) && return 1
    sleep 0.05
  done
}

# ---------------------------------------------------------------- the X session

xv_root_has_wm() {
  timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# The tray host's panel window. Trayer sometimes maps it only when the first icon arrives.
xv_tray_panel() {
  timeout 5 xdotool search --classname '^panel$' 2>/dev/null | head -n 1 | grep .
}

# True when the display has a notification area, by the program's own test (the probe, a
# small Qt program built beside the tests) or, without it, by the tray host's panel.
xv_tray_available() {
  if [[ -n ${XV_TRAY_PROBE:-} ]]; then
    QT_QPA_PLATFORM=xcb timeout 10 "$XV_TRAY_PROBE" >/dev/null 2>&1
  else
    xv_tray_panel >/dev/null
  fi
}

# Starts Xvfb on a free display, openbox, and with "tray" a notification area (trayer).
xv_display() {
  local want_tray=${1:-}
  rm -f "$XV_WORK/display"
  Xvfb -displayfd 3 -screen 0 "${XV_SCREEN_W}x${XV_SCREEN_H}x24" -nolisten tcp -noreset \
    3>"$XV_WORK/display" >"$XV_WORK/xvfb.log" 2>&1 &
  XV_XVFB=$!
  xv_track "$XV_XVFB"
  xv_until 15 grep -q '[0-9]' "$XV_WORK/display" || xv_fail "Xvfb did not start: $(cat "$XV_WORK/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$XV_WORK/display")"
  xv_until 10 timeout 5 xdpyinfo >/dev/null 2>&1 || xv_fail "display $DISPLAY does not answer"
  openbox --sm-disable >"$XV_WORK/openbox.log" 2>&1 &
  XV_WM=$!
  xv_track "$XV_WM"
  xv_until 15 xv_root_has_wm || xv_fail "openbox did not start"
  [[ $want_tray == tray ]] && xv_start_tray
  xv_log "display $DISPLAY ready${want_tray:+ with a notification area}"
}

xv_start_tray() {
  trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    >"$XV_WORK/trayer.log" 2>&1 &
  XV_TRAY=$!
  xv_track "$XV_TRAY"
  xv_until 15 xv_tray_available || xv_fail "trayer did not provide a notification area"
  [[ -z ${XV_TRAY_PROBE:-} ]] && sleep 1
  return 0
}

xv_tray_missing() { ! xv_tray_available; }

# Ends the tray host and waits until the display has no notification area.
xv_stop_tray() {
  [[ -n $XV_TRAY ]] || return 0
  kill -TERM "$XV_TRAY" 2>/dev/null
  xv_wait_end "$XV_TRAY" 10 || xv_fail "trayer did not end"
  XV_TRAY=
  if [[ -n ${XV_TRAY_PROBE:-} ]]; then
    xv_until 10 xv_tray_missing || xv_fail "the notification area stayed after trayer ended"
  fi
}

# Runs a throw-away X client to take the focus from the program; sets XV_OTHER to its window.
xv_other_window() {
  xmessage -name xvother -geometry 200x80+20+600 "other window" >/dev/null 2>&1 &
  xv_track $!
  xv_until 10 xv_other_shown >/dev/null || xv_fail "xmessage did not show"
  XV_OTHER=$(xv_other_shown)
}

xv_other_shown() {
  local id
  id=$(timeout 5 xdotool search --onlyvisible --classname '^xvother$' 2>/dev/null | head -n 1)
  [[ -n $id ]] && echo "$id"
}

xv_active_window() { timeout 5 xdotool getactivewindow 2>/dev/null; }

# Gives WINDOW the focus through the window manager and waits until it has it.
xv_activate() {
  timeout 5 xdotool windowactivate "$1" >/dev/null 2>&1
  xv_until 5 xv_is_active "$1"
}

xv_is_active() { [[ $(xv_active_window) == "$1" ]]; }

# The window manager's stacking order, bottom first: window ids in hex, one blank apart.
xv_stacking() { timeout 5 xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/.*# //; s/,//g'; }

# True when window UPPER stands above window LOWER in the stacking order.
xv_above() {
  [[ " $(xv_stacking) " == *" $(printf '0x%x' "$2") "*"$(printf '0x%x' "$1") "* ]]
}

xv_screenshot() {
  timeout 20 import -window root "$1" || xv_fail "screenshot $1 failed"
}

# ---------------------------------------------------------------- the program

# Copies the program into a folder of its own, so that its settings file is private.
# Sets XV_APP (the copy) and XV_INI (its settings file).
xv_install_app() {
  local folder="$XV_WORK/${1:-app}"
  mkdir -p "$folder"
  cp "$XV_PROGRAM" "$folder/tarnwick"
  XV_APP="$folder/tarnwick"
  XV_INI="$folder/tarnwick.ini"
}

# Starts one copy of the program with ARGS; sets XV_PID.
xv_start() {
  XV_COPIES=$((XV_COPIES + 1))
  XDG_RUNTIME_DIR=$XV_RUNTIME "$XV_APP" "$@" >"$XV_WORK/copy-$XV_COPIES.log" 2>&1 </dev/null &
  XV_PID=$!
  xv_track "$XV_PID"
}

# Mapped top-level windows titled exactly "Tarnwick" of class tarnwick, of one process or all.
# (xdotool matches its one pattern regardless of case; the exact title and class are checked.)
xv_main_windows() {
  local id
  local -a search=(search --all --onlyvisible)
  [[ -n ${1:-} ]] && search+=(--pid "$1")
  for id in $(timeout 5 xdotool "${search[@]}" --name '^Tarnwick$' 2>/dev/null); do
    xv_is_main_window "$id" && echo "$id"
  done
}

# The program's boxes carry the same title but are transient for another window.
xv_is_main_window() {
  local props
  [[ $(timeout 5 xdotool getwindowname "$1" 2>/dev/null) == Tarnwick ]] || return 1
  props=$(timeout 5 xprop -id "$1" WM_CLASS WM_TRANSIENT_FOR 2>/dev/null)
  [[ $props == *'"tarnwick"'* && $props == *'WM_TRANSIENT_FOR:  not found.'* ]]
}

# Mapped boxes (windows transient for another) of PID.
xv_boxes() {
  local id
  for id in $(timeout 5 xdotool search --all --onlyvisible --pid "$1" --name '.' 2>/dev/null); do
    timeout 5 xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' && echo "$id"
  done
}

xv_has_box() { [[ -n $(xv_boxes "$1") ]]; }
xv_lacks_box() { [[ -z $(xv_boxes "$1") ]]; }

xv_has_main_window() { [[ -n $(xv_main_windows "$1") ]]; }
xv_lacks_main_window() { [[ -z $(xv_main_windows "$1") ]]; }

# Waits for PID's main window to be mapped; sets XV_WIN.
xv_wait_main_window() {
  local pid=$1 seconds=${2:-15}
  xv_until "$seconds" xv_has_main_window "$pid" || xv_fail "no main window of copy $pid within $seconds s"
  XV_WIN=$(xv_main_windows "$pid" | head -n 1)
}

# The main window of PID, mapped or not.
xv_main_window_any() {
  local id
  for id in $(timeout 5 xdotool search --all --pid "$1" --name '^Tarnwick$' 2>/dev/null); do
    xv_is_main_window "$id" && { echo "$id"; return 0; }
  done
  return 1
}

xv_mapped() { timeout 5 xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
xv_unmapped() { ! xv_mapped "$1"; }

# Positions in the main window: the page control at 16,8 below the 20-pixel menu bar; a page's
# controls start 2 pixels right and 21 pixels down from it (frame and tab row).
XV_PAGE_X=$((16 + 2)) XV_PAGE_Y=$((20 + 8 + 21))

# Installs the program with a settings file that opens it on FOLDER (subfolders on, the filter
# "*", both texts empty), starts it and waits for its main window, made active; sets XV_PID and
# XV_WIN.
xv_start_on_folder() {
  xv_install_app
  cat >"$XV_INI" <<EOF2
[General]
UseSubFolders=1
InitialFolder=$1/
FileMask=*
[TextSearch1]
TextToFind=
CaseSensitive=0
PartialMatching=1
[TextSearch2]
TextToFind=
CaseSensitive=0
PartialMatching=1
EOF2
  xv_start
  xv_wait_main_window "$XV_PID"
  xv_activate "$XV_WIN" || xv_fail "main window not active"
}

# The shown about window of PID.
xv_about_window() {
  timeout 5 xdotool search --all --onlyvisible --pid "$1" --name '^About$' 2>/dev/null | head -n 1 | grep .
}

# Opens Help > About from PID's active main window and waits for it; sets XV_ABOUT.
xv_open_about() {
  timeout 5 xdotool key alt+h
  sleep 0.3
  timeout 5 xdotool key a
  xv_until 5 xv_about_window "$1" >/dev/null || xv_fail "Help > About did not open the about window"
  XV_ABOUT=$(xv_about_window "$1")
}

# Waits at most SECONDS for PID to end; sets XV_RC to its exit code.
xv_wait_end() {
  local pid=$1 seconds=${2:-10}
  if ! xv_until "$seconds" xv_gone "$pid"; then
    XV_RC=timeout
    return 1
  fi
  wait "$pid" 2>/dev/null
  XV_RC=$?
  return 0
}

# Sends SIGNAL and expects the copy to end with exit code 0 within SECONDS.
xv_stop() {
  local pid=$1 signal=${2:-TERM} seconds=${3:-10}
  kill "-$signal" "$pid" 2>/dev/null || xv_fail "copy $pid was not running for SIG$signal"
  xv_wait_end "$pid" "$seconds" || xv_fail "copy $pid did not end within $seconds s of SIG$signal"
  [[ $XV_RC == 0 ]] || xv_fail "copy $pid ended with exit code $XV_RC after SIG$signal"
}

# ---------------------------------------------------------------- opening

# Registers a recording handler as the desktop's default application for text files and web
# addresses, in a desktop configuration of this test alone (exported for the copies started
# afterwards): the program's "open" then goes through the real xdg-open to the handler, which
# notes each file or address it is given, one a line, in XV_OPENED. Nothing else is started:
# were the handler not found, xdg-open's fall-back browser is a recorder too, whose lines
# begin with "browser:".
xv_record_opening() {
  local desktop="$XV_WORK/desktop" tool
  for tool in xdg-open xdg-mime; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 77; }
  done
  XV_OPENED="$XV_WORK/opened"
  : >"$XV_OPENED"
  mkdir -p "$desktop/config" "$desktop/data/applications" "$desktop/home"
  printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$XV_OPENED" >"$desktop/record"
  printf '#!/bin/sh\nprintf "browser:%%s\\n" "$@" >>"%s"\n' "$XV_OPENED" >"$desktop/browser"
  chmod +x "$desktop/record" "$desktop/browser"
  printf '%s\n' '[Desktop Entry]' 'Type=Application' 'Name=Tarnwick test recorder' \
    "Exec=$desktop/record %u" 'MimeType=text/plain;x-scheme-handler/http;x-scheme-handler/https;' \
    'NoDisplay=true' >"$desktop/data/applications/tarnwick-test-recorder.desktop"
  printf '%s\n' '[Default Applications]' 'text/plain=tarnwick-test-recorder.desktop' \
    'x-scheme-handler/http=tarnwick-test-recorder.desktop' \
    'x-scheme-handler/https=tarnwick-test-recorder.desktop' >"$desktop/config/mimeapps.list"
  export HOME="$desktop/home" XDG_CONFIG_HOME="$desktop/config" XDG_CONFIG_DIRS="$desktop/config"
  export XDG_DATA_HOME="$desktop/data" XDG_DATA_DIRS=/usr/share BROWSER="$desktop/browser"
  unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
}

xv_opened_count() { grep -c '' "$XV_OPENED"; }

# Waits until the handler has been given more than COUNT things and checks that the next one
# is EXPECTED; WHAT names the action in messages.
xv_expect_opened() {
  local count=$1 expected=$2 what=$3 got
  xv_until 10 xv_opened_more_than "$count" || xv_fail "$what: nothing was opened"
  got=$(sed -n "$((count + 1))p" "$XV_OPENED")
  [[ $got == "$expected" ]] || xv_fail "$what: opened '$got', not '$expected'"
  xv_log "$what: opened $got"
}

xv_opened_more_than() { (($(xv_opened_count) > $1)); }

# ---------------------------------------------------------------- settings file

# The nine values in file order, one "Section/Key=value" a line.
xv_ini_values() {
  awk '
    /^\[/ { section = substr($0, 2, index($0, "]") - 2); next }
    /=/   { key = substr($0, 1, index($0, "=") - 1); print section "/" key "=" substr($0, index($0, "=") + 1) }
  ' "${1:-$XV_INI}"
}

# The settings file after a first start and an exit: the form's values, in the lines that the
# first start wrote (a write replaces a value in its place).
XV_INI_FORM_VALUES='General/UseSubFolders=1
General/InitialFolder=/
General/FileMask=*
TextSearch1/TextToFind=
TextSearch1/CaseSensitive=0
TextSearch1/PartialMatching=0
TextSearch2/TextToFind=
TextSearch2/CaseSensitive=0
TextSearch2/PartialMatching=0'

XV_INI_FIRST_START='General/UseSubFolders=1
General/InitialFolder=/
General/FileMask=*
TextSearch1/TextToFind=
TextSearch1/CaseSensitive=1
TextSearch1/PartialMatching=1
TextSearch2/TextToFind=
TextSearch2/CaseSensitive=1
TextSearch2/PartialMatching=1'

# Compares the settings file with EXPECTED ("Section/Key=value" lines, in file order).
xv_expect_ini() {
  local expected=$1 what=$2 actual
  [[ -f $XV_INI ]] || xv_fail "$what: no settings file $XV_INI"
  actual=$(xv_ini_values)
  if [[ $actual != "$expected" ]]; then
    xv_fail "$what: settings file differs
--- expected
$expected
--- actual
$(cat "$XV_INI")"
  fi
}

# Replaces one value in the settings file, in place (the program re-reads it on every access).
xv_ini_set() {
  local section=$1 key=$2 value=$3
  awk -v s="$section" -v k="$key" -v v="$value" '
    /^\[/ { cur = substr($0, 2, index($0, "]") - 2) }
    cur == s && index($0, k "=") == 1 { $0 = k "=" v }
    { print }
  ' "$XV_INI" >"$XV_INI.new" && mv "$XV_INI.new" "$XV_INI"
}

# Waits for a copy that must end by itself: within SECONDS, with exit code 0, and without
# ever mapping a main window of its own.
xv_expect_quiet_end() {
  local pid=$1 seconds=${2:-10} what=$3
  local end=$(($(xv_now_ms) + $(xv_ms "$seconds")))
  while xv_alive "$pid"; do
    xv_has_main_window "$pid" && xv_fail "$what: copy $pid showed a main window"
    (($(xv_now_ms) >= end)) && xv_fail "$what: copy $pid did not end within $seconds s"
    sleep 0.05
  done
  wait "$pid" 2>/dev/null
  XV_RC=$?
  [[ $XV_RC == 0 ]] || xv_fail "$what: copy $pid ended with exit code $XV_RC"
}

# ---------------------------------------------------------------- notification area

# The program's icon embedded in the tray host's panel: prints "window x y" (x, y its centre
# on the screen), or fails when there is none.
xv_tray_icon() {
  local panel line id size pos w h x y
  panel=$(xv_tray_panel) || return 1
  line=$(timeout 5 xwininfo -tree -id "$panel" 2>/dev/null | grep -m 1 '("tarnwick" "tarnwick")') || return 1
  id=$(awk '{ print $1 }' <<<"$line")
  xv_mapped "$id" || return 1
  # "... 22x22+0+0  +1001+1": the size and the position on the screen are the last two fields.
  size=$(awk '{ print $(NF - 1) }' <<<"$line")
  pos=$(awk '{ print $NF }' <<<"$line")
  w=${size%%x*} h=${size#*x} h=${h%%[+-]*}
  pos=${pos#+}
  x=${pos%%+*} y=${pos#*+}
  echo "$id $((x + w / 2)) $((y + h / 2))"
}

# The number of the program's icons in the tray host's panel.
xv_tray_icon_count() {
  local panel
  panel=$(xv_tray_panel) || { echo 0; return; }
  timeout 5 xwininfo -tree -id "$panel" 2>/dev/null | grep -c '("tarnwick" "tarnwick")'
}

xv_one_tray_icon() { [[ $(xv_tray_icon_count) == 1 ]]; }
xv_has_tray_icon() { xv_tray_icon >/dev/null; }
xv_lacks_tray_icon() { ! xv_tray_icon >/dev/null; }

# Waits for the icon; sets XV_ICON_X, XV_ICON_Y.
xv_wait_tray_icon() {
  local found
  xv_until "${1:-10}" xv_has_tray_icon || xv_fail "no tray icon within ${1:-10} s"
  found=$(xv_tray_icon)
  read -r _ XV_ICON_X XV_ICON_Y <<<"$found"
}

xv_double_click_icon() {
  timeout 5 xdotool mousemove "$XV_ICON_X" "$XV_ICON_Y" click --repeat 2 --delay 120 1
}

# Mapped pop-up windows of the program (top-level and override-redirect): its menus. The
# embedded tray icon is override-redirect too, but it is not a top-level window. Pop-ups
# carry no process id, so they are found by class; each test has a display of its own.
xv_popups() {
  local id info root parent
  for id in $(timeout 5 xdotool search --onlyvisible --classname '^tarnwick$' 2>/dev/null); do
    info=$(timeout 5 xwininfo -tree -id "$id" 2>/dev/null; timeout 5 xwininfo -id "$id" 2>/dev/null)
    [[ $info == *'Override Redirect State: yes'* ]] || continue
    root=$(sed -n 's/^ *Root window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$info")
    parent=$(sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$info")
    [[ -n $root && $root == "$parent" ]] && echo "$id"
  done
}

xv_has_popup() { [[ -n $(xv_popups) ]]; }
xv_lacks_popup() { [[ -z $(xv_popups) ]]; }

# Opens the icon's menu with the right button and waits until it is on screen. Qt drops a
# right click on the icon that comes within a moment of the menu's last closing, so a click
# that opened nothing is repeated (at most three clicks in all).
xv_open_tray_menu() {
  local try
  for try in 1 2 3; do
    timeout 5 xdotool mousemove "$XV_ICON_X" "$XV_ICON_Y" click 3
    xv_until 2 xv_has_popup && return 0
  done
  xv_fail "the tray menu did not open after three right clicks"
}

# The window's WM_STATE: Normal, Iconic or Withdrawn.
xv_wm_state() {
  timeout 5 xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: *//p'
}

xv_iconic() { [[ $(xv_wm_state "$1") == Iconic ]]; }

# The outer window of WINDOW, frame and title bar included: prints "x y width height", from
# the client area and the frame extents that the window manager gives it.
xv_outer_geometry() {
  local info x y w h extents left right top bottom
  info=$(timeout 5 xwininfo -id "$1" 2>/dev/null) || return 1
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  extents=$(timeout 5 xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p')
  [[ -n $x && -n $y && -n $w && -n $h && -n $extents ]] || return 1
  IFS=', ' read -r left right top bottom <<<"$extents"
  echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# True when WINDOW's outer window stands in the centre of the screen, to a pixel.
xv_centred() {
  local x y w h dx dy
  read -r x y w h < <(xv_outer_geometry "$1") || return 1
  dx=$((2 * x + w - XV_SCREEN_W)) dy=$((2 * y + h - XV_SCREEN_H))
  ((dx * dx <= 4 && dy * dy <= 4))
}

# The outer window's geometry as WxH+X+Y, for messages.
xv_geometry() {
  local x y w h
  read -r x y w h < <(xv_outer_geometry "$1") || { echo "unknown"; return; }
  echo "${w}x${h}+${x}+${y}"
}
