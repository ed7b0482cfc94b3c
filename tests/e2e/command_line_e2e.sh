#!/usr/bin/env bash
# The command line from outside, in a throwaway copy of the test Wine prefix:
# a second start hands its arguments to the running copy and ends with what came
# of them, a plain one brings up a window started in the tray, a copy started
# from another folder is a second start too, a running copy that does not answer
# and a command that cannot be carried out (a program to watch that does not
# run, too) end with a message and their exit codes, the running copy's task as
# it was, a bad command line gets the usage and exit code 2, and a countdown
# armed from the command line reaches Wine with its request.
set -u
e2e_exe=$1 e2e_driver_exe=$2
source "$(dirname "$0")/lib.sh"

appdata=$(e2e_folder appdata) || exit 1
settings="$appdata/morvane/set.ini"
rm -rf "$appdata/morvane"

# Runs a second start of the given exe to its end; its exit code is in second_code.
second_start_of() {
    wine "$@" >/dev/null 2>&1 </dev/null &
    local pid=$!
    for _ in $(seq 150); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && { kill "$pid"; e2e_fail "a second start with '$*' did not end by itself"; }
    wait "$pid"
    second_code=$?
}
second_start() { second_start_of "$e2e_exe" "$@"; }

status_length() { e2e_driver status-length; }
expect_armed_for_restart() {
    e2e_read_countdown && [ "$left_days" = 0 ] && [ "$left_minutes" -ge 118 ] ||
        e2e_fail "$1: the countdown of 2 hours is not armed: $status_text"
    [ "$(e2e_driver checked RReboot)" = 1 ] || e2e_fail "$1: Restart is not selected"
    [ "$(e2e_driver checked Rtimecount)" = 1 ] || e2e_fail "$1: the countdown is not selected"
}

echo "a plain second start brings up a window started in the tray"
e2e_start -s
[ "$(e2e_driver state)" = hidden ] || e2e_fail "-s showed a window"
second_start
[ "$second_code" = 0 ] || e2e_fail "the plain second start ended with code $second_code"
state=$(e2e_driver state)
[ "$state" = visible ] || e2e_fail "after a plain second start the window is $state"

echo "a second start hands over and ends"
second_start -s /in 2h -RESTART
[ "$second_code" = 0 ] || e2e_fail "the hand-over ended with code $second_code"
expect_armed_for_restart "after the hand-over"
[ "$(e2e_driver state)" = visible ] || e2e_fail "-s hid the running window"

echo "a command the running copy cannot carry out: its message, exit code 3, the task as it was"
e2e_start_with_box /in 9999999w /lock
[ "$start_code" = 3 ] || e2e_fail "an unarmable hand-over ended with code $start_code"
[ "$box_text" = "A countdown of 9999999 weeks would end after the year 9999: nothing was changed." ] ||
    e2e_fail "the running copy said: $box_text"
expect_armed_for_restart "after an unarmable hand-over"
e2e_start_with_box /exits nosuch.exe /monitoroff
[ "$start_code" = 3 ] || e2e_fail "a hand-over of /exits for a program that does not run ended with code $start_code"
[ "$box_text" = "nosuch.exe is not running: nothing was changed." ] || e2e_fail "the running copy said: $box_text"
expect_armed_for_restart "after a refused /exits"

echo "a running copy that does not answer: a message and exit code 4, and nothing done later"
kill -STOP "$e2e_pid"
e2e_start_with_box /cancel
kill -CONT "$e2e_pid"
[ "$start_code" = 4 ] || e2e_fail "a hand-over to a copy that does not answer ended with code $start_code"
case "$box_text" in *"does not answer"*) ;; *) e2e_fail "the second start said: $box_text" ;; esac
sleep 1
expect_armed_for_restart "once the copy answers again"

echo "a copy of the program in another folder hands over to the running one"
drive_c="$WINEPREFIX/drive_c"
mkdir -p "$drive_c/elsewhere"
cp "$e2e_exe" "$drive_c/elsewhere/morvane.exe"
second_start_of 'C:\elsewhere\morvane.exe' /cancel
[ "$second_code" = 0 ] || e2e_fail "the copy in another folder ended with code $second_code"
[ "$(status_length)" = 5 ] || e2e_fail "/cancel from another folder did not stop the task"

e2e_driver close || e2e_fail "no window to close"
e2e_ended_within 20 || e2e_fail "a close request did not end the program"

echo "unknown switches, bad and unarmable command lines: a message, the exit code, nothing touched"
cp "$settings" "$e2e_work/settings-before"
check_refused_start() {
    local code=$1
    shift
    e2e_start_with_box "$@"
    [ "$start_code" = "$code" ] || e2e_fail "'$*' ended with code $start_code"
}
# One argument each, as a script quotes them.
for bad in "/cancle" "/in 90m" "/in90m"; do
    check_refused_start 2 "$bad"
    case "$box_text" in "Unknown switch: $bad"*"/in"*"/at"*) ;; *) e2e_fail "'$bad' showed no usage: $box_text" ;; esac
done
check_refused_start 2 /in x
check_refused_start 3 /in 8000y /lock
[ "$box_text" = "A countdown of 8000 years would end after the year 9999: nothing was changed." ] ||
    e2e_fail "/in 8000y said: $box_text"
cmp -s "$settings" "$e2e_work/settings-before" || e2e_fail "a refused command line changed the settings"

echo "a countdown armed from the command line fires"
e2e_launch /in 6s /logoff
sleep 1
[ "$(status_length)" -gt 20 ] || e2e_fail "/in 6s did not arm"
[ "$(e2e_driver checked RLogoff)" = 1 ] || e2e_fail "/logoff did not select Log Off"
e2e_ended_within 30 || e2e_fail "the program still runs 30 s after its countdown was armed"
[ -n "$(e2e_launched_request)" ] || e2e_fail "no log-off request reached Wine"
[ "$(e2e_launched_exit)" = 0 ] || e2e_fail "the program did not leave by itself: exit '$(e2e_launched_exit)'"
grep -q $'^LogOff=1\r$' "$settings" || e2e_fail "the selection from the command line was not saved"
echo "passed"
