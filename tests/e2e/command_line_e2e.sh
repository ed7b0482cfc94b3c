#!/usr/bin/env bash
# The command line from outside, in a throwaway copy of the test Wine prefix:
# a second start hands its arguments to the running copy and ends at once, a
# bad command line gets the usage and exit code 2 and touches nothing, and a
# countdown armed from the command line fires.
set -u
e2e_exe=$1 e2e_driver_exe=$2
source "$(dirname "$0")/lib.sh"

appdata=$(e2e_unix_path "$(e2e_driver folder appdata)")
settings="$appdata/morvane/set.ini"
rm -rf "$appdata/morvane"

# Runs a second start to its end; its exit code is in second_code.
second_start() {
    wine "$e2e_exe" "$@" >/dev/null 2>&1 </dev/null &
    local pid=$!
    for _ in $(seq 150); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && { kill "$pid"; e2e_fail "a second start with '$*' did not end by itself"; }
    wait "$pid"
    second_code=$?
}

status_length() { e2e_driver status-length; }

echo "a second start hands over and ends"
e2e_start
[ "$(e2e_driver state)" = visible ] || e2e_fail "no window at the first start"
length=$(status_length); [ "$length" = 5 ] || e2e_fail "the first start is not idle ($length)"
second_start -s /in 2h -RESTART
[ "$second_code" = 0 ] || e2e_fail "the hand-over ended with code $second_code"
sleep 0.5
[ "$(e2e_driver checked RReboot)" = 1 ] || e2e_fail "the running copy did not select Restart"
[ "$(e2e_driver checked Rtimecount)" = 1 ] || e2e_fail "the running copy did not select the countdown"
length=$(status_length)
[ "$length" -gt 20 ] || e2e_fail "the running copy did not arm (status text of $length characters)"
[ "$(e2e_driver state)" = visible ] || e2e_fail "-s hid the running window"

second_start /cancel
[ "$second_code" = 0 ] || e2e_fail "/cancel ended with code $second_code"
sleep 0.5
[ "$(status_length)" = 5 ] || e2e_fail "/cancel did not stop the task"

e2e_driver hide
second_start
[ "$(e2e_driver state)" = visible ] || e2e_fail "a plain second start did not bring the window back"

echo "a bad command line: the usage, exit code 2, the settings untouched"
e2e_driver close
e2e_ended_within 20 || e2e_fail "a close request did not end the program"
before=$(cat -A "$settings")
for bad in "/in x" "/at 24:00" "/restart /lock" "/cancel -s" "/in 5 stray"; do
    # shellcheck disable=SC2086  # the words are the arguments
    wine "$e2e_exe" $bad >/dev/null 2>&1 </dev/null &
    pid=$!
    message=$(e2e_driver dialog)
    wait "$pid"
    code=$?
    [ "$code" = 2 ] || e2e_fail "'$bad' ended with code $code"
    case "$message" in *"/in"*"/at"*) ;; *) e2e_fail "'$bad' showed no usage: $message" ;; esac
done
[ "$(cat -A "$settings")" = "$before" ] || e2e_fail "a bad command line changed the settings"

echo "a countdown armed from the command line fires"
e2e_start /in 3s /monitoroff
sleep 1
[ "$(status_length)" -gt 20 ] || e2e_fail "/in 3s did not arm"
[ "$(e2e_driver checked RCloseMonitor)" = 1 ] || e2e_fail "/monitoroff did not select Close Monitor"
sleep 4
[ "$(status_length)" = 5 ] || e2e_fail "the countdown did not fire and return to idle"
kill -0 "$e2e_pid" 2>/dev/null || e2e_fail "the program ended after turning the monitor off"
e2e_driver close
e2e_ended_within 20 || e2e_fail "a close request did not end the program"
grep -q $'^CloseMonitor=1\r$' "$settings" || e2e_fail "the selection from the command line was not saved"
echo "passed"
