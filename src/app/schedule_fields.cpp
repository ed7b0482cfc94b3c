// The schedule panel's fields bound to the task rules and to the mode.

#include "app/schedule_fields.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/app_error.h"
#include "common/int_text.h"
#include "win32/platform.h"

using morvane::EventKind;
using morvane::ScheduleMode;

namespace {

// A key set to null is dropped, Backspace included, so the text in the box stays one of the list's
// entries.
void NoTyping(wchar_t& key) { key = L'\0'; }

// Digits only; Backspace still deletes. Everything else, the control characters
// of Ctrl shortcuts included, never reaches the field.
void DigitsOnly(wchar_t& key)
{
    if ((key < L'0' || key > L'9') && key != L'\b')
        key = L'\0';
}

}  // namespace

// Links the controls to each other and to the mode. Entering a field sets the mode, the mode's
// subscribers show the right fields and move the focus, and edits go out through the three
// onEdited callbacks. The functions stored in the controls hold this object and the mode by
// address, so both must stay in place as long as the controls can raise events.
ScheduleFields::ScheduleFields(ui::Form& window, const MainControls& controls, morvane::Choice<ScheduleMode>& mode,
                               const morvane::TextCatalogue& texts)
    : window_(window), texts_(texts), c_(controls), mode_(mode)
{
    c_.hourBox->OnKeyPress = c_.minuteBox->OnKeyPress = c_.countBox->OnKeyPress = c_.eventCountBox->OnKeyPress =
        DigitsOnly;
    // The unit changes only by picking an entry (the event's lists are drop-down
    // lists, which take no typing).
    c_.unitBox->OnKeyPress = NoTyping;

    // Entering a field selects its mode.
    c_.datePicker->OnEnter = c_.hourBox->OnEnter = c_.minuteBox->OnEnter = [&mode] { mode.Set(ScheduleMode::Timing); };
    c_.countBox->OnEnter = c_.unitBox->OnEnter = [&mode] { mode.Set(ScheduleMode::Countdown); };
    c_.eventBox->OnEnter = c_.eventCountBox->OnEnter = c_.eventUnitBox->OnEnter = c_.programBox->OnEnter = [&mode] {
        mode.Set(ScheduleMode::Event);
    };
    // The new mode passed in is not used: ShowEventKindFields asks mode_ itself, which it also
    // does when no mode change has taken place.
    mode.Subscribe([this](const std::optional<ScheduleMode>&) { ShowEventKindFields(); });
    // A mode chosen while the window shows takes the focus to its first field;
    // in the tray there is no focus to move.
    mode.Subscribe([this](const std::optional<ScheduleMode>& now) {
        // No mode chosen means no first field, so the focus stays where it is.
        if (!now || !window_.IsShowing())
            return;
        // The cast gives the whole conditional the type ui::Control*, to which the other two
        // pointers then convert.
        ui::Control* first = *now == ScheduleMode::Timing      ? static_cast<ui::Control*>(c_.datePicker)
                             : *now == ScheduleMode::Countdown ? c_.countBox
                                                               : c_.eventBox;
        first->SetFocus();
    });

    c_.hourBox->OnExit = [this] { RangeTestOnExit(*c_.hourBox, 23); };
    c_.minuteBox->OnExit = [this] { RangeTestOnExit(*c_.minuteBox, 59); };
    // With INT32_MAX as the highest value the upper test cannot fail, so for these fields only a
    // negative number or a text that is no 32-bit integer is turned away.
    c_.countBox->OnExit = [this] { RangeTestOnExit(*c_.countBox, INT32_MAX); };
    c_.eventCountBox->OnExit = [this] { RangeTestOnExit(*c_.eventCountBox, INT32_MAX); };
    c_.batteryPercentBox->OnExit = [this] { RangeTestOnExit(*c_.batteryPercentBox, INT32_MAX); };
    c_.eventPercentBox->OnExit = [this] { RangeTestOnExit(*c_.eventPercentBox, INT32_MAX); };

    // The next field after a drop-down closes, while the window shows.
    const auto focusWhenShowing = [this](ui::Control* next) {
        // The inner function keeps its own copy of next and asks whether the window shows at the
        // moment the list closes, not now.
        return [this, next] {
            if (window_.IsShowing())
                next->SetFocus();
        };
    };
    c_.datePicker->OnCloseUp = focusWhenShowing(c_.hourBox);
    c_.hourBox->OnCloseUp = focusWhenShowing(c_.minuteBox);
    c_.countBox->OnCloseUp = focusWhenShowing(c_.unitBox);
    c_.eventCountBox->OnCloseUp = focusWhenShowing(c_.eventUnitBox);
    // The next field depends on the kind just picked, so it is worked out when the list closes. A
    // program's quiet goes to the count and not to the program, because it has both fields and the
    // count stands above.
    c_.eventBox->OnCloseUp = [this] {
        if (window_.IsShowing())
            (Event().kind == EventKind::ProgramExits   ? c_.programBox
             : Event().kind == EventKind::BatteryBelow ? c_.batteryPercentBox
                                                       : c_.eventCountBox)
                ->SetFocus();
    };
    // The program list shows the programs running when it opens.
    c_.programBox->OnDropDown = [this] { RefreshPrograms(); };

    // The callback is looked up at each edit, so it may be assigned after the constructor has run,
    // or left empty.
    const auto timingEdited = [this] {
        if (onTimingEdited)
            onTimingEdited();
    };
    const auto countdownEdited = [this] {
        if (onCountdownEdited)
            onCountdownEdited();
    };
    c_.datePicker->OnChange = c_.hourBox->OnChange = c_.minuteBox->OnChange = timingEdited;
    c_.countBox->OnChange = c_.unitBox->OnChange = countdownEdited;
    const auto eventEdited = [this] {
        if (onEventEdited)
            onEventEdited();
    };
    c_.eventCountBox->OnChange = c_.eventUnitBox->OnChange = c_.programBox->OnChange = eventEdited;
    c_.batteryPercentBox->OnChange = c_.eventPercentBox->OnChange = eventEdited;
    // The fields change before the edit is reported, so a listener finds the panel already
    // matching the new kind.
    c_.eventBox->OnChange = [this, eventEdited] {
        ShowEventKindFields();
        eventEdited();
    };
    // Nothing has changed yet, so no event would do this: the first call brings the fields into
    // line with the mode as it stands.
    ShowEventKindFields();
}

morvane::TimingFields ScheduleFields::Timing() const
{
    // The hour and minute go out as typed, unchecked. WholeTime is the checked form.
    return {c_.datePicker->Date(), c_.datePicker->DateText(), c_.hourBox->Text(), c_.minuteBox->Text()};
}

std::optional<morvane::TimeOfDay> ScheduleFields::WholeTime() const
{
    const morvane::TimingFields timing = Timing();
    const auto hour = morvane::ParseInt32(timing.hour);
    const auto minute = morvane::ParseInt32(timing.minute);
    // Empty, half-typed or out-of-range fields give none, with no message: "7" and "5" are 7:05,
    // while "24" and "0" are no time at all.
    if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59)
        return std::nullopt;
    return morvane::TimeOfDay{*hour, *minute};
}

morvane::CountdownFields ScheduleFields::Countdown() const
{
    return {c_.countBox->Text(), c_.unitBox->Text(), morvane::CountdownUnitAt(c_.unitBox->ItemIndex())};
}

void ScheduleFields::ShowTarget(morvane::DateTime target)
{
    // The seconds are dropped, as no field shows them: a target of 14:30:45 reads 14 and 30.
    const morvane::CivilTime time = morvane::DecodeTime(target);
    ShowTimeOfDay(morvane::DecodeDate(target), time.hour, time.minute);
}

void ScheduleFields::ShowTimeOfDay(morvane::CivilDate date, int hour, int minute)
{
    c_.datePicker->SetDate(date);
    c_.hourBox->SetText(std::to_wstring(hour));
    c_.minuteBox->SetText(std::to_wstring(minute));
}

void ScheduleFields::ShowDate(morvane::CivilDate date) { c_.datePicker->SetDate(date); }

void ScheduleFields::ShowCountdown(const morvane::CountdownRequest& countdown)
{
    c_.countBox->SetText(countdown.count);
    // The unit's value serves as its place in the list, so the list must keep the order of the
    // enumeration.
    c_.unitBox->SetItemIndex(static_cast<int>(countdown.unit));
}

void ScheduleFields::ShowToday(morvane::DateTime now) { c_.datePicker->SetDate(morvane::DecodeDate(now)); }

morvane::EventRequest ScheduleFields::Event() const
{
    morvane::EventRequest event;
    const int kind = c_.eventBox->ItemIndex();
    // Index 0, no selection (-1) and an index past the last kind all come out as NoInput, so the
    // kind can be used without a further test.
    event.kind = kind > 0 && kind < morvane::kEventKindCount ? static_cast<EventKind>(kind) : EventKind::NoInput;
    event.count = c_.eventCountBox->Text();
    // Only index 1 is hours. An empty selection counts as minutes.
    event.unit = c_.eventUnitBox->ItemIndex() == 1 ? morvane::EventUnit::Hour : morvane::EventUnit::Minute;
    const int program = c_.programBox->ItemIndex();
    // The list shows texts, and the path is found at the same index in programPaths_. With no
    // program picked, programPath stays as a new EventRequest has it.
    if (program >= 0 && program < static_cast<int>(programPaths_.size()))
        event.programPath = programPaths_[static_cast<size_t>(program)];
    event.processorPercent = c_.eventPercentBox->Text();
    event.batteryPercent = c_.batteryPercentBox->Text();
    return event;
}

void ScheduleFields::ShowEvent(const morvane::EventRequest& event)
{
    c_.eventBox->SetItemIndex(static_cast<int>(event.kind));
    c_.eventCountBox->SetText(event.count);
    c_.eventUnitBox->SetItemIndex(static_cast<int>(event.unit));
    c_.eventPercentBox->SetText(event.processorPercent);
    c_.batteryPercentBox->SetText(event.batteryPercent);
    // The list is rebuilt from what it holds already and the running programs are not looked up:
    // that waits until the list is opened. Passing through ShowPrograms still adds the stored
    // program if it is not among them.
    std::vector<std::pair<std::wstring, std::wstring>> programs;
    for (size_t i = 0; i < programPaths_.size(); ++i)
        programs.emplace_back(programPaths_[i], c_.programBox->Item(static_cast<int>(i)));
    ShowPrograms(std::move(programs), event.programPath);
    // The kind was set from code, so the fields are brought into line here without counting on the
    // box's OnChange.
    ShowEventKindFields();
}

void ScheduleFields::RefreshPrograms()
{
    std::vector<std::pair<std::wstring, std::wstring>> programs;
    for (const ui::ProgramWindow& program : window_.Sys().programs.ProgramsWithWindows()) {
        // A program with several windows is listed once, with the title of the first window met.
        const bool listed = std::any_of(programs.begin(), programs.end(), [&program](const auto& entry) {
            return morvane::SameProgramPath(entry.first, program.path);
        });
        // A window whose path is empty is left out, since the path is what identifies a pick. The
        // title follows the file name after a dash, and the dash goes when there is no title.
        if (!listed && !program.path.empty())
            programs.emplace_back(program.path, morvane::ProgramFileName(program.path) +
                                                    (program.title.empty() ? L"" : L" - " + program.title));
    }
    // Event() is asked while programPaths_ still matches the list, and returns a copy of the path,
    // so clearing programPaths_ in ShowPrograms does not touch the picked one.
    ShowPrograms(std::move(programs), Event().programPath);
}

// Each entry is a path and its text; the picked program stays in the list even
// when it no longer runs, so that a pick is never lost by looking again.
void ScheduleFields::ShowPrograms(std::vector<std::pair<std::wstring, std::wstring>> programs,
                                  const std::wstring& picked)
{
    // Stays -1, which selects nothing, when no program is picked.
    int index = -1;
    for (size_t i = 0; i < programs.size() && !picked.empty(); ++i)
        if (morvane::SameProgramPath(programs[i].first, picked))
            index = static_cast<int>(i);
    if (index < 0 && !picked.empty()) {
        // The size before the append is the new entry's index: with three programs listed, the
        // picked one becomes number 3. There is no window title to show for it, only the file
        // name.
        index = static_cast<int>(programs.size());
        programs.emplace_back(picked, morvane::ProgramFileName(picked));
    }
    std::vector<std::wstring> texts;
    // programPaths_ and the box's texts are refilled together, in one order and of one length.
    // Event relies on this to turn an index back into a path.
    programPaths_.clear();
    for (auto& [path, text] : programs) {
        programPaths_.push_back(std::move(path));
        texts.push_back(std::move(text));
    }
    c_.programBox->SetItems(texts);
    // Comes after SetItems, because the index counts in the new list.
    c_.programBox->SetItemIndex(index);
}

// The event's own fields show while its mode is chosen, so that the other
// modes look as they always did. A program's quiet takes a count too: the
// program then goes to the row below it.
void ScheduleFields::ShowEventKindFields()
{
    // Each flag below includes this one, so leaving the event mode hides all of the event's fields
    // in one pass.
    const bool event = mode_.Holds(ScheduleMode::Event);
    const EventKind kind = Event().kind;
    const bool count = event && morvane::EventHasCount(kind);
    const bool program = event && morvane::EventWatchesProgram(kind);
    const bool battery = event && kind == EventKind::BatteryBelow;
    const bool processor = event && kind == EventKind::ProcessorQuiet;
    // The battery is asked about only when the event mode is on and the kind needs one, as the
    // tests before it cut the rest short.
    const bool noBattery = event && morvane::EventNeedsBattery(kind) && !window_.Sys().battery.Present();
    if (program)
        c_.programBox->MoveTo(kind == EventKind::ProgramQuiet ? ui::DesignRect{58, 255, 186, 21}
                                                              : ui::DesignRect{58, 229, 186, 21});
    c_.eventCountBox->SetVisible(count);
    c_.eventUnitBox->SetVisible(count);
    c_.programBox->SetVisible(program);
    c_.batteryPercentBox->SetVisible(battery);
    c_.batteryPercentLabel->SetVisible(battery);
    c_.eventPercentBox->SetVisible(processor);
    c_.eventBelowLabel->SetVisible(processor);
    c_.eventPercentLabel->SetVisible(processor);
    // Greyed where there is no battery, with the reason beneath.
    for (ui::ComboBox* field : {c_.eventCountBox, c_.eventUnitBox, c_.batteryPercentBox})
        if (field->Handle())
            field->SetEnabled(!noBattery);
    // The words are fetched each time the note is needed, so they come in the language then in
    // use.
    if (noBattery)
        c_.eventNote->SetCaption(texts_(morvane::Text::NoBattery));
    c_.eventNote->SetVisible(noBattery);
    // What counts as use only means something to no input.
    const bool noInput = event && kind == EventKind::NoInput;
    // Hiding the two boxes does not change their choices, which are there again when the kind
    // comes back to no input.
    c_.filmIsUseBox->SetVisible(noInput);
    c_.onlyKeyboardMouseBox->SetVisible(noInput);
}

void ScheduleFields::Load(const Settings& stored)
{
    // The texts go in as stored, without a range test. The date is not among the stored fields, so
    // the picker is left alone.
    c_.hourBox->SetText(stored.hour);
    c_.minuteBox->SetText(stored.minute);
    // An index outside the list selects nothing and leaves the box empty.
    c_.unitBox->SetItemIndex(stored.unit >= 0 && stored.unit < c_.unitBox->ItemCount() ? stored.unit : -1);
    c_.countBox->SetText(stored.count);
    ShowEvent(stored.event);
}

void ScheduleFields::SaveInto(Settings& settings) const
{
    // The counterpart of Load: the texts are kept as typed, and a unit of -1, nothing selected, is
    // read back by Load as nothing selected.
    settings.hour = c_.hourBox->Text();
    settings.minute = c_.minuteBox->Text();
    settings.count = c_.countBox->Text();
    settings.unit = c_.unitBox->ItemIndex();
    settings.event = Event();
}

void ScheduleFields::RangeTestOnExit(ui::ComboBox& field, int highest)
{
    const std::wstring text = field.Text();
    if (text.empty())
        return;  // Start reports an empty field
    const auto value = morvane::ParseInt32(text);
    // A text that is no integer, or does not fit in 32 bits, is thrown as an error and stays in
    // the field, unlike a number out of range below.
    if (!value)
        throw morvane::AppError(L"'" + text + L"' is not a valid integer value", L"NotAnInteger", {{L"text", text}});
    // For example, 75 in the minute field brings the message, is wiped, and the focus returns.
    // Since an empty field passes the test at the top, the user can then leave without being
    // stopped again.
    if (*value < 0 || *value > highest) {
        window_.ShowMessage(texts_(morvane::Text::WrongTime));
        field.SetText(L"");
        field.SetFocus();
    }
}
