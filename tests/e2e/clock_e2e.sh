#!/usr/bin/env bash
# A routine through the real morvane.exe on a clock that is set, in a throwaway
# copy of the test Wine prefix whose Wine session runs on a faked clock (see
# e2e_fake_clock), stepped instead of waited for, and with no WM_TIMECHANGE:
#   - an occurrence the clock is set past is never carried out late: the routine
#     comes round for the next day and counts down to it;
#   - "Postpone 10 Minutes" in the warning moves this occurrence only: it fires
#     10 minutes later, and the routine comes round at its own time the next day;
#   - "Do It Now" fires at once, and the routine comes round for the next day
#     without firing again at the occurrence it carried out;
#   - a routine armed in the second pass of the hour that comes twice as daylight
#     saving time ends takes the time's second pass that day.
# Each task closes the monitor, which Wine's handling of the window's system
# command traces (channel "win").
set -u
e2e_exe=$1 e2e_driver_exe=$2
source "$(dirname "$0")/lib.sh"

appdata=$(e2e_folder appdata) || exit 1
settings="$appdata/morvane/set.ini"
trace="$e2e_work/trace"

# Starts the program with the given arguments, tracing its Close Monitors.
start_traced() {
    WINEDEBUG=-all,trace+win wine "$e2e_exe" "$@" >/dev/null 2>"$trace" </dev/null &
    e2e_pid=$!
    [ "$(e2e_driver state)" = visible ] || e2e_fail "no window at the start with '$*'"
}
monitor_offs() { grep -c 'WM_SYSCOMMAND f170 2' "$trace"; }
# Waits up to $1 s for the $2nd Close Monitor; the faked clock's Unix time then is in fired_at.
monitor_off_within() {
    for _ in $(seq $(($1 * 10))); do
        if [ "$(monitor_offs)" -ge "$2" ]; then
            fired_at=$(date +%s.%N)
            return 0
        fi
        sleep 0.1
    done
    return 1
}
# Whether a Unix time ($1) lies in [$2, $2 + $3) seconds.
within() { awk -v at="$1" -v from="$2" -v span="$3" 'BEGIN { exit !(at >= from && at < from + span) }'; }
close_program() {
    e2e_driver close || e2e_fail "no window to close"
    e2e_ended_within 20 || e2e_fail "a close request did not end the program"
}
with_settings() {
    mkdir -p "$appdata/morvane"
    printf '[set]\r\n%s' "$1" >"$settings"
}
unix() { date -d "$1" +%s; }
# The hour and minute fields show the routine's time, 8:05.
routine_time_shown() {
    local hour minute
    hour=$(e2e_driver get-hour) minute=$(e2e_driver get-minute)
    [ "$hour:$minute" = 8:5 ] || e2e_fail "$1 the fields show $hour:$minute, not the routine's time"
}

echo "the faked clock: Windows programs read it, a running one sees a step within a second"
e2e_fake_clock UTC "2026-06-10 08:04:00 UTC"
now=$(e2e_driver now)
[[ $now == "2026-06-10 08:04:0"[0-4]" 2026-06-10 08:04:0"[0-4] ]] || e2e_fail "Windows reads the faked clock as: $now"
ahead=$(unix "2026-06-10 09:00:00 UTC")
wine "$e2e_driver_exe" wait-clock "$ahead" >"$e2e_work/waited" 2>/dev/null </dev/null &
waiter=$!
for _ in $(seq 100); do
    grep -q waiting "$e2e_work/waited" && break
    sleep 0.1
done
stepped=$EPOCHREALTIME
e2e_set_clock "@$ahead"
wait "$waiter" || e2e_fail "a running program did not see the clock set forward"
took=$(awk -v from="$stepped" -v to="$EPOCHREALTIME" 'BEGIN { printf "%.2f", to - from }')
echo "a running program saw the step $took s after it"
within "$took" 0 1.5 || e2e_fail "a running program saw the step $took s after it"

echo "set 8 minutes past its second, a daily routine comes round for the next day and is not carried out"
rm -f "$settings"
e2e_fake_clock UTC "2026-06-10 08:04:40 UTC"
start_traced /at 08:05 /every day /monitoroff
e2e_read_countdown && [ "$left_days" = 0 ] && [ "$left_minutes" = 0 ] ||
    e2e_fail "not armed for 08:05: $status_text"
e2e_set_clock "2026-06-10 08:13:00 UTC"
for _ in $(seq 15); do
    e2e_read_countdown && [ "$left_minutes" -ge 1430 ] && break
    sleep 0.2
done
e2e_read_countdown && [ "$left_days" = 0 ] && [ "$left_minutes" -ge 1430 ] && [ "$left_minutes" -le 1432 ] ||
    e2e_fail "the routine did not come round for the next day: $status_text"
first=$left_seconds
sleep 2
e2e_read_countdown && [ "$left_seconds" -lt "$first" ] ||
    e2e_fail "the next day's occurrence is not counted down: $first seconds, then '$status_text'"
[ "$(monitor_offs)" = 0 ] || e2e_fail "the occurrence the clock was set past was carried out"
close_program

echo "Postpone in the warning: the occurrence fires 10 minutes later, the routine comes round at its own time"
with_settings $'Warn=1\r\n'
e2e_fake_clock UTC "2026-06-10 08:04:45 UTC"
start_traced /at 08:05 /every day /monitoroff
warning=$(e2e_driver warning BPostpone) || e2e_fail "no warning to postpone"
[[ $warning == "Close Monitor in "*" seconds" ]] || e2e_fail "the warning said: $warning"
e2e_read_countdown && [ "$left_days" = 0 ] && [ "$left_minutes" = 10 ] ||
    e2e_fail "not postponed to 08:15: $status_text"
routine_time_shown "after Postpone"
# Past the occurrence's own second, which must go by.
e2e_set_clock "2026-06-10 08:04:58 UTC"
sleep 4
[ "$(monitor_offs)" = 0 ] || e2e_fail "the postponed occurrence fired at its own time"
e2e_set_clock "2026-06-10 08:14:57 UTC"
monitor_off_within 8 1 || e2e_fail "the postponed occurrence did not fire"
within "$fired_at" "$(unix "2026-06-10 08:15:00 UTC")" 1.5 ||
    e2e_fail "the postponed occurrence fired at $(date -d "@$fired_at" +%T.%N), not at 08:15:00"
e2e_read_countdown && [ "$left_days" = 0 ] && [ "$left_minutes" -ge 1429 ] && [ "$left_minutes" -le 1430 ] ||
    e2e_fail "after the postponed firing the routine is not armed for 08:05 the next day: $status_text"
routine_time_shown "after the postponed firing"
close_program

echo "Do It Now in the warning: fired at once, and armed for the same time the next day"
with_settings $'Warn=1\r\n'
e2e_fake_clock UTC "2026-06-10 08:04:45 UTC"
start_traced /at 08:05 /every day /monitoroff
e2e_driver warning BDoItNow >/dev/null || e2e_fail "no warning to answer"
monitor_off_within 2 1 || e2e_fail "Do It Now did not fire within 2 s"
e2e_read_countdown && [ "$left_days" = 1 ] && [ "$left_minutes" = 1440 ] ||
    e2e_fail "after Do It Now the routine is not armed for 08:05 the next day: $status_text"
e2e_set_clock "2026-06-10 08:04:58 UTC"
sleep 4
[ "$(monitor_offs)" = 1 ] || e2e_fail "the occurrence carried out by Do It Now fired again at its time"
close_program

echo "in the second pass of the hour that comes twice, 02:30 is the second pass's"
rm -f "$settings"
e2e_fake_clock Europe/Berlin "2026-10-25 01:10:00 UTC"
now=$(e2e_driver now)
[[ $now == "2026-10-25 01:10:0"[0-4]" 2026-10-25 02:10:0"[0-4] ]] || e2e_fail "Windows reads the faked clock as: $now"
start_traced /at 02:30 /every day /monitoroff
e2e_read_countdown && [ "$left_days" = 0 ] && [ "$left_minutes" -ge 19 ] && [ "$left_minutes" -le 20 ] ||
    e2e_fail "at 02:10 on the second pass, 02:30 is not 20 minutes away: $status_text"
close_program
echo "passed"
