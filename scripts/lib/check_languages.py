#!/usr/bin/env python3
"""Checks the language files kept as UTF-8 sources.

    python3 check_languages.py [folder or file ...]

With no argument it checks src/resources/languages of this repository. For a
folder it also checks that the folder holds exactly the twelve files named after
the program's language names. Each problem is printed as "file:line: message";
the exit status is 1 when there is any, 0 otherwise.

A file must be UTF-8 text with one [Language] section and nothing outside it,
one "Key=Value" line per key, every key one of those below and all of them
present, no key twice (keys are matched without regard to case, as the program
reads them), no empty value (the program reads an empty value as a missing
key), and no blanks around keys or values. Language menu items must end in
"(" + language name + ")" with that name between the first "(" and the first
")", which is where the program takes it from; the date and time labels must
end in the full-width colon U+FF1A; English.ini must restate the built-in
English texts exactly.
"""

import os
import re
import sys

LANGUAGES = (
    "English", "German", "French", "Spanish", "Italian", "Japanese",
    "ChineseSimplified", "ChineseTraditional", "Arabic", "Portuguese", "Russian", "Korean",
)

# Every key a language file holds, with the built-in English text it replaces.
# Separators ("-") and texts that the program sets while it runs have no key.
BUILT_IN = (
    ("Fmain.Caption", "Morvane"),
    ("FAbout.Caption", "About Lindqvar"),
    # Main window: schedule, operation type, commands.
    ("Fmain.Rtiming.Caption", "Timing Shutdown"),
    ("Fmain.LDate.Caption", "Date\uff1a"),
    ("Fmain.Ltime.Caption", "Time\uff1a"),
    ("Fmain.LHour.Caption", "Hour"),
    ("Fmain.LMinute.Caption", "Minute"),
    ("Fmain.Rtimecount.Caption", "Time Shutdown"),
    ("Fmain.Llater.Caption", "Later"),
    # What a screen reader calls the countdown's count.
    ("Fmain.CBCount.AccessibleName", "Countdown length"),
    ("Fmain.Revent.Caption", "Event Shutdown"),
    ("Fmain.CBEvent.Items", "No Input For|Network Quiet For|Program Exits|Processor Quiet For|Disk Quiet For|"
     "Program Quiet For|Battery Below|On Battery For"),
    # The levels of the processor's and the battery's events.
    ("Fmain.LEventBelow.Caption", "Below"),
    ("Fmain.LEventPercent.Caption", "%"),
    ("Fmain.LBatteryPercent.Caption", "%"),
    ("Fmain.CBEventPercent.AccessibleName", "Processor use below, in percent"),
    ("Fmain.CBEventUnit.Items", "Minutes|Hours"),
    # What counts as use while no input is waited for.
    ("Fmain.CBFilmIsUse.Caption", "A Playing Film Counts as Use"),
    ("Fmain.CBOnlyKeyboardMouse.Caption", "Only Keyboard and Mouse"),
    ("Fmain.CBUnit.Items", "Minute|Hour|Second|Day|Week|Month|Year"),
    ("Fmain.RShutdown.Caption", "Shutdown"),
    ("Fmain.RReboot.Caption", "Restart"),
    ("Fmain.RLogoff.Caption", "Log Off"),
    ("Fmain.Rhibernation.Caption", "Hibernation"),
    ("Fmain.RLock.Caption", "Lock/Swich User"),
    ("Fmain.RCloseMonitor.Caption", "Close Monitor"),
    ("Fmain.RSleep.Caption", "Sleep"),
    # Shown where the system cannot sleep or hibernate.
    ("Fmain.RSleep.Hint", "Sleep is not available on this computer."),
    ("Fmain.Rhibernation.Hint", "Hibernation is not available on this computer."),
    ("Fmain.BStart.Caption", "Start"),
    ("Fmain.BStop.Caption", "Stop"),
    # Main menu.
    ("Fmain.NItem.Caption", "Option"),
    ("Fmain.N4.Caption", "Shutdown Mode"),
    ("Fmain.Ntiming.Caption", "Timing Shutdown"),
    ("Fmain.Ntimecount.Caption", "Time shutdown"),
    ("Fmain.Nevent.Caption", "Event Shutdown"),
    ("Fmain.N8.Caption", "Shutdown Type"),
    ("Fmain.NShutdown.Caption", "Shutdown"),
    ("Fmain.NReboot.Caption", "Restart"),
    ("Fmain.NLogOff.Caption", "Log Off"),
    ("Fmain.NHibernation.Caption", "Hibernation"),
    ("Fmain.NLock.Caption", "Lock/Switch User"),
    ("Fmain.NcloseMonitor.Caption", "Close Monitor"),
    ("Fmain.NSleep.Caption", "Sleep"),
    ("Fmain.NRepeat.Caption", "Repeat"),
    ("Fmain.NOnce.Caption", "Once"),
    ("Fmain.NEveryDay.Caption", "Every Day"),
    ("Fmain.NWeekdays.Caption", "Monday to Friday"),
    ("Fmain.NWeekend.Caption", "Saturday and Sunday"),
    ("Fmain.NSchedule.Caption", "Schedule..."),
    ("Fmain.NAutoRun.Caption", "Auto Run"),
    ("Fmain.NWarn.Caption", "Warn Before Firing"),
    ("Fmain.NWake.Caption", "Wake the Computer for the Task"),
    ("Fmain.NSaveFirst.Caption", "Let Programs Save First"),
    ("Fmain.NExit.Caption", "Exit"),
    ("Fmain.NKeyShutDown.Caption", "OneKey"),
    ("Fmain.NShutdownKey.Caption", "Shutdown"),
    ("Fmain.NReBootKey.Caption", "Restart"),
    ("Fmain.NLogOffKey.Caption", "Logoff"),
    ("Fmain.NHibernationKey.Caption", "Hibernation"),
    ("Fmain.NLockKey.Caption", "Lock/Switch User"),
    ("Fmain.NCloseMonitorkey.Caption", "Close Monitor"),
    ("Fmain.NSleepKey.Caption", "Sleep"),
    ("Fmain.NShowHint.Caption", "Operation Hints"),
    ("Fmain.Nlanguage.Caption", "Language"),
    ("Fmain.NEnglish.Caption", "English(English)"),
    ("Fmain.NDeutsch.Caption", "Deutsch(German)"),
    ("Fmain.NFrench.Caption", "Fran\u00e7ais(French)"),
    ("Fmain.NSpanish.Caption", "Espa\u00f1ol(Spanish)"),
    ("Fmain.NItalian.Caption", "Italiano(Italian)"),
    ("Fmain.NJapanese.Caption", "\u65e5\u672c\u8a9e(Japanese)"),
    ("Fmain.Nhelp.Caption", "Help"),
    ("Fmain.NHelps.Caption", "Help"),
    ("Fmain.NHomePage.Caption", "Homepage"),
    ("Fmain.NAbout.Caption", "About"),
    # Tray menu.
    ("Fmain.NNShowWindow.Caption", "Restore"),
    ("Fmain.NStart.Caption", "Start"),
    ("Fmain.NStop.Caption", "Stop"),
    ("Fmain.NNitem.Caption", "Option"),
    ("Fmain.N9.Caption", "Shutdown Mode"),
    ("Fmain.NNtiming.Caption", "Timing Shutdown"),
    ("Fmain.NNtimecount.Caption", "Time Shutdown"),
    ("Fmain.NNevent.Caption", "Event Shutdown"),
    ("Fmain.N13.Caption", "Shutdown Type"),
    ("Fmain.NNShutdown.Caption", "Shutdown"),
    ("Fmain.NNreboot.Caption", "Restart"),
    ("Fmain.NNlogoff.Caption", "Log Off"),
    ("Fmain.NNHibernation.Caption", "Hibernation"),
    ("Fmain.NNLock.Caption", "Lock/Switch User"),
    ("Fmain.NNCloseMonitor.Caption", "Close Monitor"),
    ("Fmain.NNSleep.Caption", "Sleep"),
    ("Fmain.NNRepeat.Caption", "Repeat"),
    ("Fmain.NNOnce.Caption", "Once"),
    ("Fmain.NNEveryDay.Caption", "Every Day"),
    ("Fmain.NNWeekdays.Caption", "Monday to Friday"),
    ("Fmain.NNWeekend.Caption", "Saturday and Sunday"),
    ("Fmain.NNSchedule.Caption", "Schedule..."),
    ("Fmain.NNAutoRun.Caption", "Auto Run"),
    ("Fmain.NNWarn.Caption", "Warn Before Firing"),
    ("Fmain.NNWake.Caption", "Wake the Computer for the Task"),
    ("Fmain.NNSaveFirst.Caption", "Let Programs Save First"),
    ("Fmain.NNOneKey.Caption", "OneKey"),
    ("Fmain.NNShutdownkey.Caption", "Shutdown"),
    ("Fmain.NNRebootKey.Caption", "Restart"),
    ("Fmain.NNLogoffKey.Caption", "Log Off"),
    ("Fmain.NNHibernationKey.Caption", "Hibernation"),
    ("Fmain.NNLockKey.Caption", "Lock/Switch User"),
    ("Fmain.NNCloseMonitorKey.Caption", "Close Monitor"),
    ("Fmain.NNSleepKey.Caption", "Sleep"),
    ("Fmain.NNShowHint.Caption", "Operation Hints"),
    ("Fmain.NNLanguage.Caption", "Language"),
    ("Fmain.NNEnglish.Caption", "English(English)"),
    ("Fmain.NNGerman.Caption", "Deutsch(German)"),
    ("Fmain.NNFrench.Caption", "Fran\u00e7ais(French)"),
    ("Fmain.NNSpanish.Caption", "Espa\u00f1ol(Spanish)"),
    ("Fmain.NNItalian.Caption", "Italiano(Italian)"),
    ("Fmain.NNJapanese.Caption", "\u65e5\u672c\u8a9e(Japanese)"),
    ("Fmain.NNHelps.Caption", "Help"),
    ("Fmain.NNHelp.Caption", "Help"),
    ("Fmain.NNHomepage.Caption", "Homepage"),
    ("Fmain.NNAbout.Caption", "About"),
    ("Fmain.NNExit.Caption", "Exit"),
    # About window.
    ("FAbout.BtnClose.Caption", "Close"),
    # Warning window; its caption is the program's name and its message the program's own.
    ("FWarn.BPostpone.Caption", "Postpone 10 Minutes"),
    ("FWarn.BCancel.Caption", "Cancel"),
    ("FWarn.BDoItNow.Caption", "Do It Now"),
    # The standing schedule's window; its column headers and the Skip button's
    # two captions are texts said while running.
    ("FSchedule.Caption", "Schedule"),
    # What a screen reader calls the list of entries.
    ("FSchedule.LVEntries.AccessibleName", "Schedule entries"),
    ("FSchedule.BAdd.Caption", "Add"),
    ("FSchedule.BEdit.Caption", "Edit"),
    ("FSchedule.BRemove.Caption", "Remove"),
    ("FSchedule.BClose.Caption", "Close"),
    # Its entry dialog; the days are the locale's names, the operations the
    # texts said while running.
    ("FScheduleEntry.Caption", "Schedule Entry"),
    ("FScheduleEntry.LDays.Caption", "Days"),
    ("FScheduleEntry.BEveryDay.Caption", "Every Day"),
    ("FScheduleEntry.BWeekdays.Caption", "Weekdays"),
    ("FScheduleEntry.BWeekend.Caption", "Weekend"),
    ("FScheduleEntry.LTime.Caption", "Time"),
    ("FScheduleEntry.LHour.Caption", "Hour"),
    ("FScheduleEntry.LMinute.Caption", "Minute"),
    ("FScheduleEntry.LOperation.Caption", "Operation"),
    ("FScheduleEntry.ChkWake.Caption", "Wake the Computer for the Task"),
    ("FScheduleEntry.BOK.Caption", "OK"),
    ("FScheduleEntry.BCancel.Caption", "Cancel"),
)


def _runtime_texts() -> tuple[tuple[str, str], ...]:
    """The texts said while running, from the program's own list of them: each
    key with its English as a language file writes it (line breaks, tabs and
    backslashes escaped)."""
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "..", "src", "i18n", "texts.inc")
    with open(path, encoding="utf-8") as f:
        source = f.read()
    texts = []
    for name, literals in re.findall(r'^MORVANE_TEXT\((\w+),\s*((?:L"(?:[^"\\]|\\.)*"\s*)+)\)', source, re.M):
        english = "".join(re.findall(r'L"((?:[^"\\]|\\.)*)"', literals))
        english = re.sub(r"\\u([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), english)
        english = english.replace('\\"', '"')
        texts.append((TEXT_PREFIX + name, english))
    return tuple(texts)


TEXT_PREFIX = "Text."
# In C++ escapes, which are the file's escapes too: \n, \r, \t, \\.
RUNTIME_TEXTS = _runtime_texts()
BUILT_IN = BUILT_IN + RUNTIME_TEXTS
_PLACE = re.compile(r"\{([A-Za-z0-9]+)\}")

# Language menu items and the language name that each one selects.
LANGUAGE_ITEMS = {
    "Fmain.NEnglish.Caption": "English",
    "Fmain.NDeutsch.Caption": "German",
    "Fmain.NFrench.Caption": "French",
    "Fmain.NSpanish.Caption": "Spanish",
    "Fmain.NItalian.Caption": "Italian",
    "Fmain.NJapanese.Caption": "Japanese",
    "Fmain.NNEnglish.Caption": "English",
    "Fmain.NNGerman.Caption": "German",
    "Fmain.NNFrench.Caption": "French",
    "Fmain.NNSpanish.Caption": "Spanish",
    "Fmain.NNItalian.Caption": "Italian",
    "Fmain.NNJapanese.Caption": "Japanese",
}

FULL_WIDTH_COLON = "\uff1a"
COLON_KEYS = ("Fmain.LDate.Caption", "Fmain.Ltime.Caption")

MAX_VALUE = 2047  # the program reads no more of a value
SECTION = "Language"

_KEYS = {key.lower(): key for key, _ in BUILT_IN}
_SECTION_LINE = re.compile(r"^\[(.*)\]$")
# A profile value holds one line; control characters other than those cannot be typed in it sensibly.
_CONTROL = re.compile(r"[\x00-\x1f\x7f\u2028\u2029]")


def language_taken(caption: str) -> str:
    """The text between the first "(" and the first ")", as the Language menu takes it."""
    opening, closing = caption.find("("), caption.find(")")
    if opening < 0 or closing <= opening:
        return ""
    return caption[opening + 1:closing]


def check_text(text: str, language: str | None) -> list[tuple[int, str]]:
    """Problems of one decoded file as (line number, message); line 0 means the whole file.

    language is the file's language name, or None when the name is not one.
    """
    problems = []
    seen = {}  # lower-case key -> line of its first occurrence
    sections = 0
    current = None  # None before the first section, then the lower-case name of the section
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    for number, line in enumerate(lines, 1):
        if not line.strip() or line.lstrip().startswith(";"):
            continue
        header = _SECTION_LINE.match(line.strip())
        if header:
            name = header.group(1)
            if name.strip().lower() != SECTION.lower():
                problems.append((number, f"section [{name}]: only [{SECTION}] is read, its keys would be lost"))
                current = name.strip().lower()
                continue
            sections += 1
            current = SECTION.lower()
            if name != SECTION:
                problems.append((number, f"section [{name}]: write it [{SECTION}]"))
            if sections > 1:
                problems.append((number, f"second [{SECTION}] section"))
            continue
        if current is None:
            problems.append((number, f"line before the [{SECTION}] section"))
            continue
        if current != SECTION.lower():
            continue  # the section itself is reported
        if "=" not in line:
            problems.append((number, f"not a Key=Value line: {line!r}"))
            continue
        key, value = line.split("=", 1)
        if key != key.strip() or value != value.strip():
            problems.append((number, f"{key.strip()}: blanks around the key or the value"))
        key, value = key.strip(), value.strip()
        canonical = _KEYS.get(key.lower())
        if canonical is None:
            problems.append((number, f"{key}: not a key of the program's windows"))
        elif key != canonical:
            problems.append((number, f"{key}: write it {canonical}"))
        if key.lower() in seen:
            problems.append((number, f"{key}: repeats the key of line {seen[key.lower()]}"))
            continue
        seen[key.lower()] = number
        if canonical is None:
            continue
        problems.extend((number, f"{canonical}: {message}") for message in check_value(canonical, value, language))
    if sections == 0:
        problems.append((0, f"no [{SECTION}] section"))
    missing = [key for key, _ in BUILT_IN if key.lower() not in seen]
    if missing:
        problems.append((0, "missing keys: " + ", ".join(missing)))
    return problems


def check_value(key: str, value: str, language: str | None) -> list[str]:
    if not value:
        return ["empty value (the program reads it as a missing key)"]
    problems = []
    if _CONTROL.search(value):
        problems.append("control character in the value")
    if len(value) > MAX_VALUE:
        problems.append(f"value longer than {MAX_VALUE} characters")
    if len(value) >= 2 and value[0] == value[-1] and value[0] in "\"'":
        problems.append("value in quotation marks (the reader drops them)")
    if key in LANGUAGE_ITEMS:
        name = LANGUAGE_ITEMS[key]
        if not value.endswith(f"({name})"):
            problems.append(f"{value!r} must end in ({name})")
        elif language_taken(value) != name:
            problems.append(f"{value!r} selects {language_taken(value)!r}, not {name!r}")
    if key in COLON_KEYS and not value.endswith(FULL_WIDTH_COLON):
        problems.append(f"{value!r} must end in the full-width colon U+FF1A")
    if key.startswith(TEXT_PREFIX):
        english = dict(BUILT_IN)[key]
        if set(_PLACE.findall(value)) != set(_PLACE.findall(english)):
            problems.append(f"{value!r} must hold the places of {english!r}, and no others")
        if re.search(r"\\(?![nrt\\])", value.replace("\\\\", "")):
            problems.append("a backslash that is not \\n, \\r, \\t or \\\\")
    if language == "English":
        built_in = dict(BUILT_IN)[key]
        if value != built_in:
            problems.append(f"{value!r} differs from the built-in text {built_in!r}")
    return problems


def check_file(path: str) -> list[tuple[int, str]]:
    base, ext = os.path.splitext(os.path.basename(path))
    problems = []
    language = base if base in LANGUAGES else None
    if language is None or ext != ".ini":
        problems.append((0, "the file name is not a language name followed by .ini, so it is never loaded"))
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        return problems + [(0, e.strerror)]
    if data.startswith((b"\xff\xfe", b"\xfe\xff")):
        return problems + [(0, "UTF-16 text: the sources are UTF-8, the build makes the UTF-16 files")]
    try:
        text = data.decode("utf-8-sig")
    except UnicodeDecodeError as e:
        line = data[: e.start].count(b"\n") + 1
        return problems + [(line, f"not UTF-8 (byte {e.start})")]
    return problems + check_text(text, language)


def check_folder(folder: str) -> list[tuple[str, int, str]]:
    try:
        names = sorted(os.listdir(folder))
    except OSError as e:
        return [(folder, 0, e.strerror)]
    problems = []
    present = {name for name in names if name.lower().endswith(".ini")}
    for language in LANGUAGES:
        if f"{language}.ini" not in present:
            problems.append((os.path.join(folder, f"{language}.ini"), 0, "missing"))
    for name in sorted(present):
        path = os.path.join(folder, name)
        problems.extend((path, line, message) for line, message in check_file(path))
    return problems


def main(argv: list[str]) -> int:
    targets = argv[1:]
    if not targets:
        here = os.path.dirname(os.path.abspath(__file__))
        targets = [os.path.normpath(os.path.join(here, "..", "..", "src", "resources", "languages"))]
    problems = []
    files = 0
    for target in targets:
        if os.path.isdir(target):
            problems.extend(check_folder(target))
            files += sum(1 for name in os.listdir(target) if name.lower().endswith(".ini"))
        else:
            problems.extend((target, line, message) for line, message in check_file(target))
            files += 1
    for path, line, message in problems:
        print(f"{path}:{line}: {message}" if line else f"{path}: {message}")
    if problems:
        print(f"{len(problems)} problem(s) in the language files", file=sys.stderr)
        return 1
    print(f"{files} language file(s) checked: no problems")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
