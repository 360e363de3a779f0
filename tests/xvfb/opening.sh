#!/usr/bin/env bash
# Opening through the desktop: the program's "open" goes through the real xdg-open to a
# recording handler that this test registers as the desktop's default application for text
# files and web addresses. A double-click on a listed file opens that file, also one whose
# name is not valid UTF-8, with its exact bytes; the website item, the main window's two link
# labels and the about window's link open their addresses.
. "$(dirname "$0")/lib.sh"
xv_init "$@"
xv_display
xv_record_opening

# Two listed files: one whose name holds blanks, signs and a letter outside ASCII, one whose
# name holds a Latin-1 byte, which is not valid UTF-8.
docs="$XV_WORK/docs"
mkdir -p "$docs"
listed="$docs/a b #1 %20 ü.txt"
latin1="$docs/caf"$'\xe9'".txt"
printf 'some text\n' >"$listed"
printf 'some text\n' >"$latin1"

xv_start_on_folder "$docs"
app=$XV_PID win=$XV_WIN
click_at() { timeout 5 xdotool mousemove --window "$1" "$2" "$3" click "${@:4}" 1; }

# Refresh lists the files and shows step 2, in the folder's own order; a double-click on a
# row opens its file, with the name's exact bytes.
click_at "$win" $((XV_PAGE_X + 44 + 96)) $((XV_PAGE_Y + 128 + 12))
sleep 0.5
for row in 0 1; do
  click_at "$win" $((XV_PAGE_X + 20 + 100)) $((XV_PAGE_Y + 32 + 7 + 13 * row)) --repeat 2 --delay 100
  xv_until 10 xv_opened_more_than "$row" || xv_fail "double-click on listed file $row: nothing was opened"
done
[[ $(sort "$XV_OPENED") == $(printf '%s\n' "$listed" "$latin1" | sort) ]] ||
  xv_fail "the double-clicks opened other files: $(cat -v "$XV_OPENED")"
xv_log "double-clicks opened both listed files, the Latin-1 name with its exact bytes"

# Help > Visit Brelmont Website: the item after About and the separator.
timeout 5 xdotool key alt+h
sleep 0.3
timeout 5 xdotool key Down Return
xv_expect_opened 2 "https://brelmont.example/" "Help > Visit Brelmont Website"

# The link labels below the page control, at their middles.
click_at "$win" $((544 + 76)) $((20 + 456 + 6))
xv_expect_opened 3 "https://brelmont.example/" "the first link label"
click_at "$win" $((328 + 96)) $((20 + 457 + 6))
xv_expect_opened 4 "https://brelmont.example/files/" "the second link label"

# The about window's link, in its panel at 0,8; the window stays up.
xv_activate "$win" || xv_fail "main window not active"
xv_open_about "$app"
about=$XV_ABOUT
click_at "$about" $((32 + 73)) $((8 + 92 + 6))
xv_expect_opened 5 "https://brelmont.example/" "the about window's link"
xv_mapped "$about" || xv_fail "the about window closed when its link was clicked"
timeout 5 xdotool key Return
xv_until 5 xv_unmapped "$about" || xv_fail "Return did not close the about window"

sleep 0.5
[[ $(xv_opened_count) == 6 ]] || xv_fail "more was opened than asked for: $(cat "$XV_OPENED")"
xv_stop "$app" TERM
xv_finish
