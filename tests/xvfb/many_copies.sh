#!/usr/bin/env bash
# Ten copies started at the same moment: exactly one shows its main window and stays, the
# others end with exit code 0 without ever showing one. Run without a settings file (all
# copies race to create it) and with one.
. "$(dirname "$0")/lib.sh"
xv_init "$@"
xv_display
COPIES=10

for round in "no settings file" "settings file present"; do
  xv_install_app "app-${round// /-}"
  [[ $round == "settings file present" ]] && printf '%s\n' '[General]' 'UseSubFolders=0' >"$XV_INI"

  # Each launcher waits for the same go file, then becomes the program.
  go="$XV_WORK/go-${round// /-}"
  pids=()
  for ((i = 0; i < COPIES; i++)); do
    XV_COPIES=$((XV_COPIES + 1))
    (
      until [[ -e $go ]]; do sleep 0.002; done
      XDG_RUNTIME_DIR=$XV_RUNTIME exec "$XV_APP"
    ) >"$XV_WORK/copy-$XV_COPIES.log" 2>&1 </dev/null &
    xv_track $!
    pids+=($!)
  done
  touch "$go"

  # Watch until all but one have ended; note every copy that ever showed a main window.
  declare -A shown=()
  end=$(($(xv_now_ms) + 30000))
  while :; do
    alive=()
    for pid in "${pids[@]}"; do xv_alive "$pid" && alive+=("$pid"); done
    windows=$(xv_main_windows)
    (($(grep -c . <<<"$windows") > 1)) && xv_fail "$round: two main windows at once"
    for id in $windows; do shown[$(timeout 5 xdotool getwindowpid "$id")]=1; done
    ((${#alive[@]} == 1)) && [[ -n ${shown[${alive[0]}]:-} ]] && break
    ((${#alive[@]} == 0)) && xv_fail "$round: every copy ended"
    (($(xv_now_ms) >= end)) && xv_fail "$round: after 30 s still ${#alive[@]} copies running, windows of: ${!shown[*]}"
    sleep 0.05
  done
  survivor=${alive[0]}
  [[ ${!shown[*]} == "$survivor" ]] || xv_fail "$round: main windows shown by copies ${!shown[*]}"
  for pid in "${pids[@]}"; do
    [[ $pid == "$survivor" ]] && continue
    wait "$pid"
    rc=$?
    [[ $rc == 0 ]] || xv_fail "$round: copy $pid ended with exit code $rc"
  done
  # The survivor keeps running alone.
  sleep 1
  [[ $(xv_main_windows | wc -l) == 1 ]] || xv_fail "$round: not exactly one main window after a second"
  xv_stop "$survivor" TERM
  # However the writes interleaved, the file is whole: each of the nine keys once.
  keys=$(xv_ini_values | cut -d= -f1 | sort | tr '\n' ' ')
  [[ $keys == "General/FileMask General/InitialFolder General/UseSubFolders TextSearch1/CaseSensitive TextSearch1/PartialMatching TextSearch1/TextToFind TextSearch2/CaseSensitive TextSearch2/PartialMatching TextSearch2/TextToFind " ]] ||
    xv_fail "$round: settings file not whole: $(cat "$XV_INI")"
  xv_log "$round: copy $survivor alone showed its window; $((COPIES - 1)) ended"
  unset shown
done
xv_finish
