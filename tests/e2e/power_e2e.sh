#!/usr/bin/env bash
# Runs the real morvane.exe in a throwaway copy of the test Wine prefix, arms a
# countdown with one operation from outside and expects the Wine session to end
# the program when it fires:
#   logoff:   the end-session messages make the program leave by itself (exit 0);
#   shutdown: Wine kills every process of the prefix.
# Nothing outside that prefix is touched.
set -u
exe=$1 driver=$2 radio=$3 expect=$4

work=$(mktemp -d)
cleanup() {
    WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
cp -a "$WINEPREFIX" "$work/prefix"
export WINEPREFIX="$work/prefix"
(wineserver -p; wine cmd /c exit) >/dev/null 2>&1 </dev/null

wine "$exe" >/dev/null 2>&1 </dev/null &
pid=$!
if ! wine "$driver" arm-countdown 3 "$radio"; then
    echo "could not arm the task"
    exit 1
fi
armed=$(date +%s)
if ! kill -0 "$pid" 2>/dev/null; then
    echo "the program was gone before its task could fire"
    exit 1
fi

for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "the program still runs 30 s after its $expect task was armed"
    kill "$pid"
    exit 1
fi
wait "$pid"
status=$?
elapsed=$(( $(date +%s) - armed ))
echo "program ended ${elapsed}s after arming, exit status $status"
if [ "$elapsed" -lt 1 ]; then
    echo "it ended before the countdown could run out"
    exit 1
fi
if [ "$expect" = logoff ] && [ "$status" -ne 0 ]; then
    echo "a log-off should let the program leave by itself"
    exit 1
fi
exit 0
