#!/usr/bin/env bash
# The session's end through the real morvane.exe, in a throwaway copy of the
# test Wine prefix:
#   - a daily Shutdown at the coming minute ends the session (Wine kills every
#     process of the prefix, as a forced shutdown does); the set.ini left
#     behind holds the routine, and the next start arms the next day's;
#   - a countdown handed to a running copy that is then killed is on disk;
#   - with "Let Programs Save First" on, a program that refuses the session's
#     end keeps it from happening: the request went without EWX_FORCE but with
#     EWX_FORCEIFHUNG, and the program says so in a box of its own.
set -u
e2e_exe=$1 e2e_driver_exe=$2
source "$(dirname "$0")/lib.sh"

appdata=$(e2e_folder appdata) || exit 1
settings="$appdata/morvane/set.ini"
saved() { cat -A "$settings" 2>/dev/null || echo "<no set.ini>"; }

echo "a routine that shuts the computer down is on disk when the session ends"
rm -f "$settings"
due=$(( ($(date +%s) + 15) / 60 * 60 + 60 ))
target=$(date -d "@$due" +%H:%M)
e2e_launch /at "$target" /every day /shutdown
[ "$(e2e_driver state)" = visible ] || e2e_fail "no window after the start"
e2e_ended_within $(( due - $(date +%s) + 20 )) || e2e_fail "the session did not end at $target"
[ -n "$(e2e_launched_request)" ] || e2e_fail "no shutdown request reached Wine"
for key in Repeat=1 Routine=1 ShutDown=1; do
    grep -q "^$key"$'\r$' "$settings" || e2e_fail "$key was not on disk: $(saved)"
done
wine cmd /c exit >/dev/null 2>&1 </dev/null
e2e_start
[ "$(e2e_driver state)" = visible ] || e2e_fail "no window at the next start"
e2e_read_countdown && [ "$left_days" = 0 ] && [ "$left_minutes" -ge 1438 ] && [ "$left_minutes" -le 1439 ] ||
    e2e_fail "the routine was not armed for the next day: $status_text"

echo "a countdown handed over is on disk without an exit"
rm -f "$settings"
wine "$e2e_exe" /in 90m /restart >/dev/null 2>&1 </dev/null
sleep 3
wineserver -k
wait "$e2e_pid" 2>/dev/null
for key in Count=90 ReBoot=1 TimeCount=1; do
    grep -q "^$key"$'\r$' "$settings" || e2e_fail "$key was not on disk when the program was killed: $(saved)"
done
(wineserver -p; wine cmd /c exit) >/dev/null 2>&1 </dev/null

echo "a program that refuses the session's end, with Let Programs Save First on"
printf '[set]\r\nSaveFirst=1\r\n' >"$settings"
refuser_out="$e2e_work/refuser"
wine "$e2e_driver_exe" refuse-end 2>/dev/null </dev/null >"$refuser_out" &
for _ in $(seq 100); do [ -s "$refuser_out" ] && break; sleep 0.1; done
refuser=$(head -n1 "$refuser_out" | tr -d '\r')
[ -n "$refuser" ] || e2e_fail "the refusing program did not start"
(wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d user32.ExitWindowsEx /f;
 wine cmd /c exit) >/dev/null 2>&1 </dev/null
e2e_launch_errors="$e2e_work/relay"
WINEDEBUG=+relay e2e_launch
read -r clicked_from clicked_to < <(e2e_driver arm-countdown 3 RShutdown || echo fail) ||
    e2e_fail "could not arm the task"
[ "$clicked_from" != fail ] || e2e_fail "could not arm the task"
for _ in $(seq 100); do [ -n "$(e2e_launched_request)" ] && break; sleep 0.1; done
[ -n "$(e2e_launched_request)" ] || e2e_fail "no shutdown request reached Wine"
grep -q "ExitWindowsEx(00000019,80000000)" "$e2e_work/relay" ||
    e2e_fail "the request was not ExitWindowsEx(00000019,80000000): $(grep -o 'ExitWindowsEx([^)]*)' "$e2e_work/relay")"
box=$(timeout 200 bash -c 'for _ in $(seq 40); do text=$(wine "$0" dialog no 2>/dev/null | tr -d "\r"); [ -n "$text" ] && { echo "$text"; exit; }; done' "$e2e_driver_exe")
grep -q asked "$refuser_out" || e2e_fail "the refusing program was never asked: $(tr -d '\r' <"$refuser_out")"
echo "told: $box"
[[ $box == "Shutdown was asked of Windows at "*"did not happen"*"Force it now?"* ]] ||
    e2e_fail "no message that the shutdown did not happen, or no offer to force it: '$box'"
sleep 1
kill -0 "$e2e_pid" 2>/dev/null || e2e_fail "the program ended though the session went on"
e2e_driver close
e2e_ended_within 20 || e2e_fail "a close request did not end the program"
e2e_driver release "$refuser" >/dev/null
echo "passed"
