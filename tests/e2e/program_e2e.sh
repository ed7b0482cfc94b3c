#!/usr/bin/env bash
# The real morvane.exe as a user meets it, driven from outside in a throwaway
# copy of the test Wine prefix: first start and end, a second start, the start
# switch and the refused locale. (Wine keeps a program's menus to itself, so the
# menus are driven by the in-process window tests.)
set -u
e2e_exe=$1 e2e_driver_exe=$2
source "$(dirname "$0")/lib.sh"

appdata=$(e2e_folder appdata) || exit 1
settings="$appdata/morvane/set.ini"

echo "first start: the program folder is made, the end writes the defaults"
rm -rf "$appdata/morvane"  # the copied prefix may hold an earlier run's
e2e_start
[ "$(e2e_driver state)" = visible ] || e2e_fail "no window at the first start"
[ -d "$appdata/morvane" ] || e2e_fail "no program folder after the start"
e2e_driver close || e2e_fail "no window to close"
e2e_ended_within 20 || e2e_fail "a close request did not end the program"
printf '%s' "$e2e_default_settings" | cmp -s - "$settings" || e2e_fail "the settings file is not the default one: $(cat -A "$settings")"

echo "second start: the fields come back"
e2e_start
e2e_driver set-hour 17
e2e_driver select RReboot
e2e_driver close
e2e_ended_within 20 || e2e_fail "a close request did not end the program"
grep -q $'^Hour=17\r$' "$settings" || e2e_fail "the hour was not saved"
grep -q $'^ReBoot=1\r$' "$settings" || e2e_fail "the type was not saved"
e2e_start
[ "$(e2e_driver get-hour)" = 17 ] || e2e_fail "the hour did not come back"

e2e_driver close
e2e_ended_within 20 || e2e_fail "a close request did not end the program"

echo "screen readers: each field is named after its label, in the language on show"
spoken_english=$'DateTimePicker1 10 Date\nCBHour 42 Hour\nCBMinute 42 Minute\nCBCount 42 Countdown length\nCBUnit 42 Later'
spoken_german=$'DateTimePicker1 10 Tag\nCBHour 42 Std.\nCBMinute 42 Min.\nCBCount 42 Länge des Countdowns\nCBUnit 42 später'
for language in English German; do
    sed -i '/^Language=/d' "$settings"
    printf 'Language=%s\r\n' "$language" >>"$settings"
    e2e_start
    spoken=$(e2e_driver spoken)
    expected=spoken_${language,,}
    [ "$spoken" = "${!expected}" ] || e2e_fail "in $language a screen reader reads: $spoken"
    e2e_driver close
    e2e_ended_within 20 || e2e_fail "a close request did not end the program"
done

echo "the start switch: exactly -s starts in the tray, -S and /s are unknown switches, said in the stored language"
printf '[set]\r\nLanguage=English\r\n' >"$settings"
e2e_start -s
state=$(e2e_driver state)
[ "$state" = hidden ] || e2e_fail "started with -s the window is $state"
e2e_driver close || e2e_fail "no window to close"
e2e_ended_within 20 || e2e_fail "a close request did not end the program"
languages="$(dirname "$0")/../../src/resources/languages"
for pair in "-S German" "/s English"; do
    read -r argument language <<<"$pair"
    printf '[set]\r\nLanguage=%s\r\n' "$language" >"$settings"
    said=$(sed -n 's/^Text.UnknownSwitch=//p' "$languages/$language.ini")
    e2e_start_with_box "$argument"
    [ "$start_code" = 2 ] || e2e_fail "started with $argument the program ended with code $start_code"
    case "$box_text" in "${said/\{value\}/$argument}"*) ;; *) e2e_fail "$argument in $language showed: $box_text" ;; esac
done

echo "a right-to-left language: a start in Arabic is laid out from the right, one in English from the left"
# (Picking English from the menu at run time is a window test: the menus are out of reach here.)
for language in Arabic English; do
    printf '[set]\r\nLanguage=%s\r\n' "$language" >"$settings"
    e2e_start
    mirrored=$(e2e_driver mirrored)
    [ "$mirrored" = "$([ $language = Arabic ] && echo 1 || echo 0)" ] ||
        e2e_fail "started in $language the window's right-to-left layout is '$mirrored'"
    e2e_driver close
    e2e_ended_within 20 || e2e_fail "a close request did not end the program"
done

echo "the 0804 locale: a message, then the program ends by itself"
rm -f "$settings"
e2e_start_in_locale zh_CN.UTF-8
message=$(e2e_driver dialog)
[ "$message" = "Morvane do not support this platform!" ] || e2e_fail "the locale message was: $message"
e2e_ended_within 20 || e2e_fail "the program did not end after the locale message"
[ -f "$settings" ] || e2e_fail "the settings were not written on the way out"
echo "passed"
