#!/usr/bin/env bash
# End to end through the real window: folder from the settings file, Refresh, a word typed
# into Edit1, the search, its summary notice, a selected result with its size and dates,
# and a double-click that opens each hit through the desktop (xdg-open and a recording
# handler registered as the default application). Leaves search-notice.png and
# search-results.png in XV_ARTIFACTS (default /tmp/tarnwick-xvfb-artifacts) for looking at.
. "$(dirname "$0")/lib.sh"
xv_init "$@"
xv_display
shots=${XV_ARTIFACTS:-${TMPDIR:-/tmp}/tarnwick-xvfb-artifacts}
mkdir -p "$shots"

# Four .txt files, three of them holding "cat" in some case; one .log that is not listed.
docs="$XV_WORK/docs"
mkdir -p "$docs/sub"
printf 'the cat sat on the mat\n' >"$docs/alpha.txt"
printf 'category theory\n' >"$docs/beta.txt"
printf 'cat\n' >"$docs/gamma.log"
printf 'a Cat here\n' >"$docs/sub/delta.txt"
printf 'dog only\n' >"$docs/epsilon.txt"
hits=$(printf '%s\n' "$docs/alpha.txt" "$docs/beta.txt" "$docs/sub/delta.txt" | sort)
xv_record_opening

xv_start_on_folder "$docs"
app=$XV_PID win=$XV_WIN
click() { timeout 5 xdotool mousemove --window "$win" $((XV_PAGE_X + $1)) $((XV_PAGE_Y + $2)) click "${@:3}" 1; }

# A part of the window, for seeing that a step took effect: crop GEOMETRY (WxH+X+Y) FILE.
crop() { timeout 20 import -window "$win" -crop "$1" +repage "$2" 2>/dev/null; }
# True when the part now differs from FILE in more than 50 pixels.
changed() {
  local now="$XV_WORK/now.png" diff
  crop "$1" "$now" || return 1
  diff=$(compare -metric AE "$2" "$now" null: 2>&1)
  ((${diff%% *} > 50))
}
tabs="693x24+$((16))+$((20 + 8))"
details="190x55+$((XV_PAGE_X + 155))+$((XV_PAGE_Y + 330))"

click $((44 + 96)) $((128 + 12))              # Button2, "Refresh Selected Document List"
crop "$tabs" "$XV_WORK/tabs.png"
timeout 5 xdotool key alt+3
xv_until 5 changed "$tabs" "$XV_WORK/tabs.png" || xv_fail "Alt+3 did not switch to step 3"
click $((56 + 94)) $((44 + 10))               # Edit1
timeout 5 xdotool type --delay 30 cat
click $((52 + 148)) $((144 + 12))             # Button1, "Search Files For The Selected Text ..."
xv_until 10 xv_has_box "$app" || xv_fail "no summary notice after the search"
sleep 0.3
xv_screenshot "$shots/search-notice.png"
timeout 5 xdotool key Return
xv_until 5 xv_lacks_box "$app" || xv_fail "Return did not dismiss the notice"

# The details show only once a result is selected.
sleep 0.3
crop "$details" "$XV_WORK/details.png"
click $((24 + 100)) $((24 + 7))               # first row of HitList
xv_until 5 changed "$details" "$XV_WORK/details.png" ||
  xv_fail "selecting a result did not show its size and dates"
sleep 0.3
xv_screenshot "$shots/search-results.png"
[[ $(identify -format '%wx%h' "$shots/search-results.png") == "${XV_SCREEN_W}x${XV_SCREEN_H}" ]] ||
  xv_fail "no screenshot of the results"

# Each of the three rows opens its file; below them the list is empty, and a double-click
# there opens the selected row's file, the third, once more.
for row in 0 1 2; do
  click $((24 + 100)) $((24 + 7 + 13 * row)) --repeat 2 --delay 100
  sleep 0.6
done
xv_until 10 xv_opened_more_than 2 || xv_fail "double-clicks opened: $(cat "$XV_OPENED")"
sleep 1
opened=$(sort "$XV_OPENED")
[[ $opened == "$hits" ]] || xv_fail "the hits opened differ
--- expected
$hits
--- opened
$opened"
third=$(sed -n 3p "$XV_OPENED")
click $((24 + 100)) $((24 + 7 + 13 * 3)) --repeat 2 --delay 100
xv_expect_opened 3 "$third" "a double-click below the rows"
sleep 1
[[ $(xv_opened_count) -eq 4 ]] ||
  xv_fail "a double-click below the rows opened: $(sed -n '4,$p' "$XV_OPENED")"

xv_stop "$app" TERM
grep -qx 'TextToFind=cat' "$XV_INI" || xv_fail "the typed word did not reach Edit1: $(cat "$XV_INI")"
xv_log "3 hits listed, details shown, each hit opened, the selected one from below the rows; screenshots in $shots"
xv_finish
