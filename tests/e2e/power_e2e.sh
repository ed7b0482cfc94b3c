#!/usr/bin/env bash
# Runs the real morvane.exe in a throwaway copy of the test Wine prefix, arms a
# countdown with one operation from outside and expects the Wine session to end
# the program when it fires:
#   logoff:   the end-session messages make the program leave by itself (exit 0),
#             writing its settings on the way;
#   shutdown: Wine kills every process of the prefix.
# Nothing outside that prefix is touched.
set -u
e2e_exe=$1 e2e_driver_exe=$2 radio=$3 expect=$4
source "$(dirname "$0")/lib.sh"

settings="$(e2e_unix_path "$(e2e_driver folder appdata)")/morvane/set.ini"
e2e_start
e2e_driver arm-countdown 3 "$radio" || e2e_fail "could not arm the task"
armed=$(date +%s)
kill -0 "$e2e_pid" 2>/dev/null || e2e_fail "the program was gone before its task could fire"
e2e_ended_within 30 || e2e_fail "the program still runs 30 s after its $expect task was armed"
status=$?
elapsed=$(( $(date +%s) - armed ))
echo "program ended ${elapsed}s after arming"
[ "$elapsed" -ge 1 ] || e2e_fail "it ended before the countdown could run out"
if [ "$expect" = logoff ]; then
    grep -q "LogOff=1" "$settings" 2>/dev/null || e2e_fail "the session's end did not write the settings"
fi
echo "passed"
