#!/usr/bin/env bash
# The standing schedule through the real morvane.exe in a throwaway copy of the
# test Wine prefix: a file that never had an entry keeps its bytes; a line
# edited by hand that cannot be read is named in a message and kept as it is;
# "/add" and "/skip" handed to the running copy leave their lines in set.ini,
# and "/on" without "/add" is a usage error; two entries due in the same second
# give one request in that second, the stronger (Log Off before Lock), after
# which the logged-off program leaves with its settings written.
set -u
e2e_exe=$1 e2e_driver_exe=$2
source "$(dirname "$0")/lib.sh"

appdata=$(e2e_folder appdata) || exit 1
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
close_program() {
    e2e_driver close || e2e_fail "no window to close"
    e2e_ended_within 20 || e2e_fail "a close request did not end the program"
}

echo "a file without entries keeps its bytes"
mkdir -p "$appdata/morvane"
printf '%s' "$e2e_default_settings" >"$settings"
e2e_start
[ "$(e2e_driver state)" = visible ] || e2e_fail "no window after the start"
close_program
cmp -s "$settings" <(printf '%s' "$e2e_default_settings") || e2e_fail "the fresh file changed: $(cat -A "$settings")"

echo "a bad line is named and kept; /add and /skip leave their lines"
printf '%s[Schedule]\r\n1=on daily 03:00 lock\r\n2=on someday 25:00 nap\r\n' "$e2e_default_settings" >"$settings"
e2e_start
box_text=$(e2e_driver dialog) || e2e_fail "the bad line was not named"
[[ $box_text == *"2=on someday 25:00 nap"* ]] || e2e_fail "the message does not name the line: $box_text"
[ "$(e2e_driver state)" = visible ] || e2e_fail "no window after the message"
second_start /at 23:59 /on mon,wed,fri /lock /add
[ "$second_code" = 0 ] || e2e_fail "/add ended with $second_code"
second_start /skip
[ "$second_code" = 0 ] || e2e_fail "/skip ended with $second_code"
wine "$e2e_exe" /on mon >/dev/null 2>&1 </dev/null &
usage_pid=$!
usage=$(e2e_driver dialog) || e2e_fail "/on without /add showed no usage"
wait "$usage_pid"
[ $? = 2 ] || e2e_fail "/on without /add did not end with the usage's code"
[[ $usage == *"/add"* ]] || e2e_fail "the usage does not tell /add: $usage"
close_program
lines=$(sed -n '/^\[Schedule\]/,$p' "$settings" | tr -d '\r')
grep -qx '2=on someday 25:00 nap' <<<"$lines" || e2e_fail "the bad line was not kept: $lines"
grep -Eqx '3=on mon,wed,fri 23:59 lock( skip [0-9-]+)?' <<<"$lines" || e2e_fail "/add left no line: $lines"
[ "$(grep -c ' skip 20[0-9][0-9]-[0-9][0-9]-[0-9][0-9]$' <<<"$lines")" = 1 ] ||
    e2e_fail "/skip did not set aside one occurrence: $lines"

echo "two entries in one second give one request, the stronger"
rm -f "$settings"
(wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d 'user32.ExitWindowsEx;user32.LockWorkStation' /f;
 wine cmd /c exit) >/dev/null 2>&1 </dev/null
e2e_launch_errors="$e2e_work/relay"
WINEDEBUG=+relay e2e_launch
[ "$(e2e_driver state)" = visible ] || e2e_fail "no window after the start"
# Wine's clock is this machine's. At least 20 s ahead, for the hand-overs.
due=$(( ($(date +%s) + 20) / 60 * 60 + 60 ))
target=$(date -d "@$due" +%H:%M)
second_start /at "$target" /on daily /lock /add
second_start /at "$target" /on daily /logoff /add
echo "both due at $target"
e2e_ended_within $(( due - $(date +%s) + 30 )) || e2e_fail "the program still runs 30 s after $target"
request=$(e2e_launched_request)
[ -n "$request" ] || e2e_fail "no request reached Wine"
e2e_in_target_second "$request" 0 "$((due * 1000))" "$((due * 1000))" ||
    e2e_fail "the request came at $request, not in the second of $target"
[ "$(grep -c 'ExitWindowsEx(00000000' "$e2e_work/relay")" = 1 ] ||
    e2e_fail "not one log-off: $(grep -o 'ExitWindowsEx([^)]*)' "$e2e_work/relay")"
grep -q "Call user32.LockWorkStation" "$e2e_work/relay" && e2e_fail "the weaker lock was carried out too"
[ "$(e2e_launched_exit)" = 0 ] || e2e_fail "the program did not leave by itself: exit '$(e2e_launched_exit)'"
grep -q $'^1=on daily '"$target"$' lock\r$' "$settings" && grep -q $'^2=on daily '"$target"$' logoff\r$' "$settings" ||
    e2e_fail "the entries were not kept: $(cat -A "$settings")"
echo "passed"
