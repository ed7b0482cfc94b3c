#!/usr/bin/env bash
# A repeating task through the real morvane.exe in a throwaway copy of the test
# Wine prefix: "/at HH:MM /every day /monitoroff" armed for the coming minute
# fires and comes round again for the next day, is kept at exit, and is armed
# again at the next start without firing the occurrence that passed. The status
# text tells the cycle: "Only: 0 day - 0 minute - 45 second" before the minute,
# "Only: 0 day - 1439 minute - 86397 second" once the next day's occurrence is
# armed (the next week's would count 6 days).
set -u
e2e_exe=$1 e2e_driver_exe=$2
source "$(dirname "$0")/lib.sh"

appdata=$(e2e_folder appdata) || exit 1
settings="$appdata/morvane/set.ini"
rm -f "$settings"

# Wine's clock is this machine's. At least 15 s ahead, for the start.
due=$(( ($(date +%s) + 15) / 60 * 60 + 60 ))
target=$(date -d "@$due" +%H:%M)
echo "armed for $target every day"
e2e_start /at "$target" /every day /monitoroff
[ "$(e2e_driver state)" = visible ] || e2e_fail "no window after the start"
left=$((due - $(date +%s)))
e2e_read_countdown && [ "$left_days" = 0 ] && [ "$left_seconds" -le "$left" ] && [ "$left_seconds" -ge $((left - 3)) ] ||
    e2e_fail "not armed for $target, $left s away: $status_text"

sleep $(( due - $(date +%s) + 3 ))
kill -0 "$e2e_pid" 2>/dev/null || e2e_fail "the program ended at its Close Monitor"
e2e_read_countdown && [ "$left_days" = 0 ] && [ "$left_minutes" = 1439 ] ||
    e2e_fail "the routine did not come round for the next day: $status_text"

e2e_driver close || e2e_fail "no window to close"
e2e_ended_within 20 || e2e_fail "a close request did not end the program"
for key in Repeat=1 Routine=1 CloseMonitor=1; do
    grep -q "^$key"$'\r$' "$settings" || e2e_fail "$key was not saved: $(cat -A "$settings")"
done

echo "the next start arms the next day's occurrence, not the one passed"
e2e_start
[ "$(e2e_driver state)" = visible ] || e2e_fail "no window at the next start"
e2e_read_countdown && [ "$left_days" = 0 ] && [ "$left_minutes" -ge 1438 ] && [ "$left_minutes" -le 1439 ] ||
    e2e_fail "the routine was not armed for the next day: $status_text"
e2e_driver close
e2e_ended_within 20 || e2e_fail "a close request did not end the program"
grep -q $'^Routine=1\r$' "$settings" || e2e_fail "the routine was not kept again"
echo "passed"
