# Shared by the end-to-end scripts: a throwaway copy of the tests' Wine prefix,
# the program started in it, and waiting for it to end.

e2e_work=$(mktemp -d)
e2e_cleanup() {
    WINEPREFIX="$e2e_work/prefix" wineserver -k >/dev/null 2>&1
    rm -rf "$e2e_work"
}
trap e2e_cleanup EXIT
cp -a "$WINEPREFIX" "$e2e_work/prefix"
export WINEPREFIX="$e2e_work/prefix"
(wineserver -p; wine cmd /c exit) >/dev/null 2>&1 </dev/null

e2e_fail() {
    echo "FAILED: $*"
    exit 1
}

# Starts the program with the given arguments; its pid is in e2e_pid.
e2e_start() {
    wine "$e2e_exe" "$@" >/dev/null 2>&1 </dev/null &
    e2e_pid=$!
}

# The same under a user locale of the given name (for example zh_CN.UTF-8).
e2e_start_in_locale() {
    env LANG="$1" LC_ALL="$1" wine "$e2e_exe" >/dev/null 2>&1 </dev/null &
    e2e_pid=$!
}

# Waits up to $1 seconds for the program to end; true when it did.
e2e_ended_within() {
    for _ in $(seq $(($1 * 10))); do
        kill -0 "$e2e_pid" 2>/dev/null || { wait "$e2e_pid"; return 0; }
        sleep 0.1
    done
    return 1
}

e2e_driver() {
    wine "$e2e_driver_exe" "$@" 2>/dev/null | tr -d '\r'
}

# The Unix path of a Windows path in the prefix.
e2e_unix_path() {
    winepath -u "$1" 2>/dev/null
}
