#!/usr/bin/env bash
# A copy started while the first one is shutting down. Which one wins depends on timing:
# if the new copy's check comes before the first copy releases its instance lock, it counts
# as a second copy and ends without a window; if it comes after, it runs as the first copy.
# Either outcome is right. What must never happen is two main windows at once, or a new
# copy that neither ends nor shows its window. The new copy spends its first half second in
# the splash window, so it is started at several offsets around the first copy's SIGTERM
# to bring its check close to the first copy's shutdown.
# One case is not left to timing: a first copy whose settings cannot be written at exit
# stays in its shutdown, lock held, while it shows the error box.
. "$(dirname "$0")/lib.sh"
xv_init "$@"
xv_display

# Held in the shutdown: the first copy's settings path becomes a folder, so the exit's write
# fails and its error box keeps the shutdown waiting. The new copy has a folder of its own.
xv_install_app held
held_ini=$XV_INI
xv_start
first=$XV_PID
xv_wait_main_window "$first"
rm "$held_ini" && mkdir "$held_ini"
kill -TERM "$first"
xv_until 10 xv_has_box "$first" || xv_fail "held: no error box at the failed exit write"
xv_until 5 xv_lacks_main_window "$first" || xv_fail "held: main window still shown in the shutdown"
xv_install_app
xv_start
xv_expect_quiet_end "$XV_PID" 15 "held: copy started during the shutdown"
# Its activation request must not bring back a window that is being taken down.
sleep 1
xv_lacks_main_window "$first" || xv_fail "held: the shutting-down copy showed its main window again"
timeout 5 xdotool windowactivate --sync "$(xv_boxes "$first" | head -n 1)" key Return
xv_wait_end "$first" 10 || xv_fail "held: the first copy did not end after its error box"
[[ $XV_RC == 0 ]] || xv_fail "held: the first copy ended with $XV_RC"
xv_log "held: copy started during the shutdown counted as second"

# Seconds by which the new copy is started before the SIGTERM (0: right after it).
offsets=(0 0.3 0.4 0.45 0.5 0.55 0.6 0.7)
declare -A outcomes=()

for offset in "${offsets[@]}"; do
  xv_start
  first=$XV_PID
  xv_wait_main_window "$first"
  if [[ $offset == 0 ]]; then
    kill -TERM "$first"
    xv_start
  else
    xv_start
    sleep "$offset"
    kill -TERM "$first"
  fi
  new=$XV_PID

  # Watch both until the first has ended and the new one has either ended or shown its window.
  end=$(($(xv_now_ms) + 20000))
  while :; do
    (($(xv_main_windows | wc -l) > 1)) && xv_fail "offset $offset: two main windows at once"
    if xv_gone "$first"; then
      xv_gone "$new" && break
      xv_has_main_window "$new" && break
    fi
    (($(xv_now_ms) >= end)) && xv_fail "offset $offset: no outcome after 20 s"
    sleep 0.02
  done
  wait "$first"
  rc=$?
  [[ $rc == 0 ]] || xv_fail "offset $offset: the first copy ended with $rc"

  if xv_gone "$new"; then
    wait "$new"
    rc=$?
    [[ $rc == 0 ]] || xv_fail "offset $offset: the new copy ended with $rc"
    outcome="counted as second"
  else
    # It runs as the first copy: a further copy must find it.
    xv_start
    xv_expect_quiet_end "$XV_PID" 15 "offset $offset: copy after the new first copy"
    [[ $(xv_main_windows | wc -l) == 1 ]] || xv_fail "offset $offset: not exactly one main window"
    xv_stop "$new" TERM
    outcome="ran as first"
  fi
  outcomes[$outcome]=$((${outcomes[$outcome]:-0} + 1))
  xv_log "offset $offset s: new copy $outcome"
done
for outcome in "${!outcomes[@]}"; do xv_log "$outcome: ${outcomes[$outcome]} of ${#offsets[@]}"; done
xv_finish
