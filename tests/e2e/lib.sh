# Shared by the end-to-end scripts: a throwaway copy of the tests' Wine prefix,
# the program started in it, and waiting for it to end.

# A driver that fails fails the guard it stands in, not only the filter after it.
set -o pipefail

e2e_work=$(mktemp -d)
e2e_cleanup() {
    WINEPREFIX="$e2e_work/prefix" wineserver -k >/dev/null 2>&1
    e2e_release_clock_holder
    rm -rf "$e2e_work"
}
trap e2e_cleanup EXIT
cp -a "$WINEPREFIX" "$e2e_work/prefix"
export WINEPREFIX="$e2e_work/prefix"
(wineserver -p; wine cmd /c exit) >/dev/null 2>&1 </dev/null

# What the first start writes when nothing is changed.
e2e_default_settings=$'[set]\r\nHour=0\r\nMinute=0\r\nCount=1\r\nUnit=0\r\nTiming=1\r\nTimeCount=0\r\nShutDown=1\r\nReBoot=0\r\nLogOff=0\r\nHibernation=0\r\nLock=0\r\nCloseMonitor=0\r\nShowHint=1\r\n'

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

# Starts the program with the given arguments in the driver's job, which notes
# the moment its power request reaches Wine and its exit code: see
# e2e_launched_request and e2e_launched_exit. e2e_pid is the driver's.
# Wine's messages go to the file e2e_launch_errors names, if any.
e2e_launch() {
    e2e_launched="$e2e_work/launched"
    wine "$e2e_driver_exe" launch "$e2e_exe" "$@" 2>"${e2e_launch_errors:-/dev/null}" </dev/null >"$e2e_launched" &
    e2e_pid=$!
}
e2e_launched_request() { sed -n 's/^request \([0-9.]*\).*/\1/p' "$e2e_launched"; }
e2e_launched_exit() { sed -n 's/^exit \([0-9]*\).*/\1/p' "$e2e_launched"; }

# Runs the program with the given arguments to its end, answering the message
# box it shows on the way; the box's text is in box_text, the exit code in
# start_code. Fails when no box comes.
e2e_start_with_box() {
    wine "$e2e_exe" "$@" >/dev/null 2>&1 </dev/null &
    local pid=$!
    box_text=$(e2e_driver dialog) || e2e_fail "'$*' showed no message"
    wait "$pid"
    start_code=$?
}

# Whether a Unix time in ms ($1) lies in the second that a countdown of $2
# seconds, started between the times $3 and $4, ends in: the request is neither
# early nor a second late.
e2e_in_target_second() {
    awk -v at="$1" -v s="$2" -v from="$3" -v to="$4" 'BEGIN {
        first = int((from + s * 1000) / 1000) * 1000
        last = int((to + s * 1000) / 1000) * 1000
        exit !(at >= first && at < last + 1000)
    }'
}

# Reads the status text into status_text and, when it is a countdown ("Only:
# D day - M minute - S second"), its numbers into left_days, left_minutes and
# left_seconds; false for any other text.
e2e_read_countdown() {
    status_text=$(e2e_driver status)
    [[ $status_text =~ ^Only:\ ([0-9]+)\ day\ -\ ([0-9]+)\ minute\ -\ ([0-9]+)\ second$ ]] || return 1
    left_days=${BASH_REMATCH[1]} left_minutes=${BASH_REMATCH[2]} left_seconds=${BASH_REMATCH[3]}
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

# The Unix path of a special folder (appdata or startup). The first Wine calls
# in a fresh copy of the prefix can come back empty while its session starts; an
# empty answer would make every later path relative to / and fail a check far
# from its cause, so it is asked again and the script stops here if it stays so.
e2e_folder() {
    local windows unix
    for _ in 1 2 3 4 5; do
        windows=$(e2e_driver folder "$1")
        unix=$(e2e_unix_path "$windows")
        if [ -n "$windows" ] && [ -n "$unix" ] && [ -d "$unix" ]; then
            printf '%s\n' "$unix"
            return 0
        fi
        sleep 1
    done
    # Called inside $(...): the message goes where the log still sees it.
    echo "FAILED: no $1 folder in the prefix (driver said '$windows', winepath '$unix')" >&2
    return 1
}

# A clock to set forward or back as a user or a time server does, but with no
# WM_TIMECHANGE: the copied prefix's Wine session, wineserver included (the
# programs' timers and Wine's shared time come from its clock), started anew
# under libfaketime in the time zone $1, its clock at $2 (as date -d reads it;
# say the zone, "2026-10-25 01:10:00 UTC") and running on from there. The
# faked clock is the real one plus an offset in a file that each process reads
# again at each new second; the tick count is left alone, so it runs on while
# the clock steps. Every process the script starts from here on, date included,
# runs on this clock.
e2e_fake_clock() {
    local library
    library=$(compgen -G '/usr/lib/*/faketime/libfaketimeMT.so.1' | head -n 1)
    [ -n "$library" ] || e2e_fail "no libfaketime (Debian's faketime package)"
    wineserver -k >/dev/null 2>&1
    wineserver -w
    e2e_release_clock_holder
    unset LD_PRELOAD FAKETIME_SHARED
    e2e_clock_file="$e2e_work/clock"
    e2e_set_clock "$2"
    export TZ=$1 FAKETIME_TIMESTAMP_FILE=$e2e_clock_file FAKETIME_CACHE_DURATION=0 FAKETIME_DONT_FAKE_MONOTONIC=1 \
        NO_FAKE_STAT=1
    # libfaketime keeps a semaphore and shared memory named after the first
    # process of a tree, which only a clean exit removes: one process holds
    # them for the whole session, and the others are pointed at them.
    LD_PRELOAD=$library sleep infinity >/dev/null 2>&1 </dev/null &
    e2e_clock_holder=$!
    for _ in $(seq 50); do
        [ -e "/dev/shm/sem.faketime_sem_$e2e_clock_holder" ] && break
        sleep 0.1
    done
    export LD_PRELOAD=$library FAKETIME_SHARED="/faketime_sem_$e2e_clock_holder /faketime_shm_$e2e_clock_holder"
    (wineserver -p; wine cmd /c exit) >/dev/null 2>&1 </dev/null
}

e2e_release_clock_holder() {
    [ -n "${e2e_clock_holder:-}" ] || return 0
    kill "$e2e_clock_holder" 2>/dev/null
    wait "$e2e_clock_holder" 2>/dev/null
    rm -f "/dev/shm/sem.faketime_sem_$e2e_clock_holder" "/dev/shm/faketime_shm_$e2e_clock_holder"
    e2e_clock_holder=""
}

# Steps the faked clock to a time as date -d reads it ("2026-06-10 08:13:00
# UTC"); every process in the session sees it within a second.
e2e_set_clock() {
    local to
    to=$(date -d "$1" +%s) || e2e_fail "no time '$1'"
    # Bash's own clock is the real one: the shell is not under libfaketime.
    printf '%+d\n' $((to - EPOCHSECONDS)) >"$e2e_clock_file.new"
    mv -f "$e2e_clock_file.new" "$e2e_clock_file"
}
