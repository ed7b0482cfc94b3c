# Shared by scripts/run and scripts/test: installs what is missing, builds, and
# prepares Wine and a display. Source it; do not run it.

MORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
MORVANE_BUILD="$MORVANE_ROOT/build"

# Arguments name more commands a caller needs, as command:package, or as
# command:package:text when a command of that name may be something else: then
# its --version output must hold the text.
morvane_install_missing() {
    local need=()
    local extra command package text
    for extra in "$@"; do
        IFS=: read -r command package text <<<"$extra"
        if [ -n "$text" ]; then
            "$command" --version 2>/dev/null | grep -q "$text" || need+=("$package")
        else
            command -v "$command" >/dev/null || need+=("$package")
        fi
    done
    command -v x86_64-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-x86-64-posix)
    command -v x86_64-w64-mingw32-windres >/dev/null || need+=(binutils-mingw-w64-x86-64)
    command -v wine >/dev/null || need+=(wine wine64)
    command -v Xvfb >/dev/null || need+=(xvfb xauth)
    command -v cmake >/dev/null || need+=(cmake)
    command -v g++ >/dev/null || need+=(g++)
    command -v make >/dev/null || need+=(make)
    command -v xwd >/dev/null || need+=(x11-apps)
    # Wine's own Tahoma, and a font for the full-width punctuation and CJK texts.
    [ -f /usr/share/wine/fonts/tahoma.ttf ] || need+=(fonts-wine)
    [ -f /usr/share/fonts/truetype/wqy/wqy-microhei.ttc ] || need+=(fonts-wqy-microhei)
    morvane_find_imagemagick || need+=(imagemagick)
    # libfaketime, for the end-to-end tests of a clock set forward or back.
    morvane_has_faketime || need+=(faketime)
    [ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
    # The package's winget manifest is written and checked as YAML.
    python3 -c 'import yaml' 2>/dev/null || need+=(python3-yaml)
    if [ ${#need[@]} -gt 0 ]; then
        echo "Installing: ${need[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
    fi
}

# Whether libfaketime works: a "faketime" on PATH may be another tool of that
# name, so it must fake a date, and the library the tests preload must exist.
morvane_has_faketime() {
    [ "$(faketime '2020-01-02 03:04:05' date +%Y 2>/dev/null)" = 2020 ] &&
        compgen -G '/usr/lib/*/faketime/libfaketimeMT.so.1' >/dev/null
}

# Sets MORVANE_CONVERT to ImageMagick's convert. A "convert" on PATH may be a
# stand-in that only prints a message, so each one is asked what it is.
morvane_find_imagemagick() {
    local candidate
    for candidate in "$(command -v convert 2>/dev/null)" /usr/bin/convert /usr/bin/convert-im6.q16 \
                     "$(command -v magick 2>/dev/null)"; do
        [ -n "$candidate" ] && [ -x "$candidate" ] || continue
        if "$candidate" -version 2>/dev/null | head -n 1 | grep -q '^Version: ImageMagick'; then
            MORVANE_CONVERT=$candidate
            return 0
        fi
    done
    return 1
}

# Saves a part of the screen (WxH+X+Y) as a PNG; false, with a word on stderr,
# when that cannot be done.
morvane_screenshot() {
    local geometry=$1 out=$2
    if ! morvane_find_imagemagick; then
        echo "No ImageMagick: no screenshot." >&2
        return 1
    fi
    xwd -root -silent | "$MORVANE_CONVERT" xwd:- -crop "$geometry" +repage "$out"
}

# Configures and builds the Windows tree; arguments name the targets (all by default).
# MORVANE_WERROR=ON makes its warnings errors; unset, the tree keeps what it had.
morvane_build_windows() {
    cmake -S "$MORVANE_ROOT" -B "$MORVANE_BUILD/win" \
        -DCMAKE_TOOLCHAIN_FILE="$MORVANE_ROOT/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
        ${MORVANE_WERROR:+-DMORVANE_WERROR="$MORVANE_WERROR"} >/dev/null
    local targets=()
    for target in "$@"; do targets+=(--target "$target"); done
    cmake --build "$MORVANE_BUILD/win" -j"$(nproc)" "${targets[@]}"
}

# A display for Wine: the caller's, or a private Xvfb stopped on exit.
morvane_ensure_display() {
    if [ -n "${DISPLAY:-}" ] && [ -z "${MORVANE_FORCE_XVFB:-}" ]; then
        return 0
    fi
    local n=99
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
    MORVANE_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.1
    done
    MORVANE_HEADLESS=1
}

# A Wine prefix of the build's own, never ~/.wine; started once, detached from
# our pipes, so that Wine's helper processes do not hold them open.
#   morvane_start_wine run    the prefix for running the program
#   morvane_start_wine test   the tests' prefix: windows not handed to a window
#                             manager, so hiding one never waits for a manager
#                             that Xvfb does not have
#   morvane_start_wine bench  the benchmark's prefix, set up like the tests' one
#   morvane_start_wine shots  the screenshots' prefix: every program in one Wine
#                             desktop, which draws frames and a taskbar
morvane_start_wine() {
    local purpose=${1:-run}
    export WINEPREFIX="$MORVANE_BUILD/wine-$purpose"
    export WINEDEBUG=-all
    # No Mono or Gecko: the prefix must come up without a network or a question.
    export WINEDLLOVERRIDES="mscoree=;mshtml="
    mkdir -p "$WINEPREFIX"
    (wineserver -p; wine cmd /c exit) >/dev/null 2>&1 </dev/null
    morvane_prepare_fonts
    if [ "$purpose" = test ] || [ "$purpose" = bench ]; then
        (wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f;
         wine cmd /c exit) >/dev/null 2>&1 </dev/null
    fi
    if [ "$purpose" = shots ]; then
        (wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f;
         wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d "${MORVANE_DESKTOP:-640x520}" /f;
         wine cmd /c exit) >/dev/null 2>&1 </dev/null
    fi
}

# Wine's Tahoma in the prefix, linked to a CJK font for the full-width
# punctuation and the Asian language names.
morvane_prepare_fonts() {
    local fonts="$WINEPREFIX/drive_c/windows/Fonts"
    [ -f "$fonts/tahoma.ttf" ] && return 0
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf /usr/share/wine/fonts/marlett.ttf "$fonts/" 2>/dev/null || true
    cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$fonts/" 2>/dev/null || true
    local key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
    (wine reg add "$key" /v Tahoma /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f;
     wine cmd /c exit) >/dev/null 2>&1 </dev/null
}

morvane_stop() {
    if [ -n "${WINEPREFIX:-}" ]; then wineserver -k >/dev/null 2>&1 || true; fi
    if [ -n "${MORVANE_XVFB_PID:-}" ]; then kill "$MORVANE_XVFB_PID" 2>/dev/null || true; fi
}
