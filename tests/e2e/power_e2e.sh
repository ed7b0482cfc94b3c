#!/usr/bin/env bash
# Runs the real morvane.exe in a throwaway copy of the test Wine prefix, arms a
# countdown with one operation from outside, and expects its request to reach
# Wine in the target second (as the wineboot process Wine starts for it), then
# the Wine session to end the program:
#   logoff:   the end-session messages make the program leave by itself (exit 0),
#             writing its settings on the way;
#   shutdown: Wine kills every process of the prefix.
# Wine's relay trace of ExitWindowsEx shows the flags and the reason the request
# carried: a planned shutdown of no particular kind.
# Nothing outside that prefix is touched.
set -u
e2e_exe=$1 e2e_driver_exe=$2 radio=$3 expect=$4
source "$(dirname "$0")/lib.sh"

appdata=$(e2e_folder appdata) || exit 1
settings="$appdata/morvane/set.ini"
rm -f "$settings"
(wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d user32.ExitWindowsEx /f;
 wine cmd /c exit) >/dev/null 2>&1 </dev/null
e2e_launch_errors="$e2e_work/relay"
WINEDEBUG=+relay e2e_launch
read -r clicked_from clicked_to < <(e2e_driver arm-countdown 3 "$radio" || echo fail) ||
    e2e_fail "could not arm the task"
[ "$clicked_from" != fail ] || e2e_fail "could not arm the task"
e2e_ended_within 30 || e2e_fail "the program still runs 30 s after its $expect task was armed"
request=$(e2e_launched_request)
[ -n "$request" ] || e2e_fail "no $expect request reached Wine"
awk -v at="$request" -v from="$clicked_from" 'BEGIN { printf "the request reached Wine %.1f s after Start\n", (at - from) / 1000 }'
e2e_in_target_second "$request" 3 "$clicked_from" "$clicked_to" ||
    e2e_fail "the request did not come in the countdown's last second"
case $expect in
logoff) flags=00000000 ;;
shutdown) flags=0000000d ;;
esac
grep -q "ExitWindowsEx($flags,80000000)" "$e2e_work/relay" ||
    e2e_fail "the request was not ExitWindowsEx($flags,80000000): $(grep -o 'ExitWindowsEx([^)]*)' "$e2e_work/relay")"
if [ "$expect" = logoff ]; then
    [ "$(e2e_launched_exit)" = 0 ] || e2e_fail "the program did not leave by itself: exit '$(e2e_launched_exit)'"
    grep -q $'^LogOff=1\r$' "$settings" 2>/dev/null || e2e_fail "the session's end did not write the settings"
fi
echo "passed"
