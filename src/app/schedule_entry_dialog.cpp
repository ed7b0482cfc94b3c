// Where each of the entry dialog's controls stands, and what OK takes from them.

#include "app/schedule_entry_dialog.h"

#include <string>
#include <vector>

#include "app/operation_texts.h"
#include "common/app_error.h"
#include "common/int_text.h"
#include "win32/controls/label.h"
#include "win32/modal.h"

using morvane::PowerOperation;
using ui::DesignRect;

namespace {

// Both ends are included and no zero is put in front: Numbers(0, 23) gives the 24 texts "0" to
// "23", written the same way as Show writes an entry's hour and minute into the boxes. A first
// above last gives an empty list.
std::vector<std::wstring> Numbers(int first, int last)
{
    std::vector<std::wstring> items;
    for (int i = first; i <= last; ++i)
        items.push_back(std::to_wstring(i));
    return items;
}

// As the main window's hour and minute: digits only, Backspace still deletes.
void DigitsOnly(wchar_t& key)
{
    // This filters only what is typed. Show sets the text without a key press, and a number of
    // digits can still be too high, so Accept tests the fields again.
    if ((key < L'0' || key > L'9') && key != L'\b')
        key = L'\0';
}

// One column, in the order of the operations: some languages name Lock/Switch
// User at length.
DesignRect OperationPlace(int index) { return {10, 140 + index * 20, 312, 17}; }

// A label with no Caption property gives an empty name.
std::wstring SpokenCaption(const ui::Control& label) { return label.GetProperty(L"Caption").value_or(L""); }

}  // namespace

// The constructor only makes the controls and links them. What depends on the entry, the user's
// week or the computer is filled in by Show, which has to run before TickDays or TickedDays mean
// anything: until then dayOf_ holds 0 for each box.
ScheduleEntryDialog::ScheduleEntryDialog(ui::Application& app, const ui::Platform& platform, HWND owner,
                                         const morvane::TextCatalogue& texts)
    : ui::Form(app, platform, L"FScheduleEntry", L"Schedule Entry", ui::DialogStyle(owner, 354, 346)), texts_(texts)
{
    // Made in tab order: the dialog keys walk the windows in creation order.
    Add<ui::Label>(L"LDays", nullptr, DesignRect{10, 10, 120, 13}, L"Days");
    // ChkDay1 to ChkDay7 number the places in the row, not the days, so the captions stay empty
    // until Show knows the week's order. The boxes stand 45 apart and are 44 wide: the seventh
    // starts at 280 and ends at 324.
    for (size_t i = 0; i < dayBoxes_.size(); ++i)
        dayBoxes_[i] = &Add<ui::CheckBox>(L"ChkDay" + std::to_wstring(i + 1), nullptr,
                                          DesignRect{10 + static_cast<int>(i) * 45, 28, 44, 17}, L"");
    auto& everyDay = Add<ui::Button>(L"BEveryDay", nullptr, DesignRect{10, 52, 110, 23}, L"Every Day");
    auto& weekdays = Add<ui::Button>(L"BWeekdays", nullptr, DesignRect{122, 52, 110, 23}, L"Weekdays");
    auto& weekend = Add<ui::Button>(L"BWeekend", nullptr, DesignRect{234, 52, 110, 23}, L"Weekend");
    // Each of the three buttons replaces the whole choice of days and adds nothing to it: Weekend
    // after Weekdays leaves only Saturday and Sunday ticked.
    everyDay.OnClick = [this] { TickDays(morvane::kEveryDay); };
    weekdays.OnClick = [this] { TickDays(morvane::kMondayToFriday); };
    weekend.OnClick = [this] { TickDays(morvane::kSaturdayAndSunday); };

    Add<ui::Label>(L"LTime", nullptr, DesignRect{10, 93, 60, 13}, L"Time");
    const auto field = [&](const wchar_t* name, DesignRect place, std::vector<std::wstring> items) {
        auto& box = Add<ui::ComboBox>(
            name, ui::ComboBox::CreateArgs{.bounds = place, .items = std::move(items), .itemHeight = 13});
        box.OnKeyPress = DigitsOnly;
        return &box;
    };
    hourBox_ = field(L"CBHour", DesignRect{74, 90, 52, 21}, Numbers(0, 23));
    auto& hourLabel = Add<ui::Label>(L"LHour", nullptr, DesignRect{132, 93, 40, 13}, L"Hour");
    minuteBox_ = field(L"CBMinute", DesignRect{178, 90, 52, 21}, Numbers(0, 59));
    auto& minuteLabel = Add<ui::Label>(L"LMinute", nullptr, DesignRect{236, 93, 60, 13}, L"Minute");
    // Named after the labels beside them, in the language on show.
    hourBox_->SetSpokenName([&hourLabel] { return SpokenCaption(hourLabel); });
    // The function runs long after the constructor has returned. It refers to the label itself,
    // not to the local name, and reads the caption when asked, so a later translation is followed.
    minuteBox_->SetSpokenName([&minuteLabel] { return SpokenCaption(minuteLabel); });

    Add<ui::Label>(L"LOperation", nullptr, DesignRect{10, 122, 120, 13}, L"Operation");
    // The radios' names are the main window's; their captions are the
    // operations' names as the list shows them.
    static constexpr const wchar_t* kRadioNames[] = {L"RShutdown", L"RReboot",       L"RLogoff", L"Rhibernation",
                                                     L"RLock",     L"RCloseMonitor", L"RSleep"};
    for (const PowerOperation operation : morvane::kAllPowerOperations) {
        // The operation's value is the index into the radio names, the places and operationRadios_
        // alike, so the order of kRadioNames must match the enumeration. The last of the seven,
        // index 6, stands at 140 + 6 * 20 = 260, clear of the wake box at 286.
        const int index = static_cast<int>(operation);
        auto& radio = Add<ui::RadioButton>(kRadioNames[index],
                                           ui::RadioButton::CreateArgs{.bounds = OperationPlace(index),
                                                                       .caption = texts_(TextsOf(operation).name),
                                                                       .firstOfGroup = index == 0});
        radio.OnClick = [this, operation] { Choose(operation); };
        operationRadios_[static_cast<size_t>(index)] = &radio;
    }
    wakeBox_ = &Add<ui::CheckBox>(L"ChkWake", nullptr, DesignRect{10, 286, 312, 17}, L"Wake the Computer for the Task");

    auto& ok = Add<ui::Button>(L"BOK", nullptr, DesignRect{178, 314, 80, 25}, L"OK");
    auto& cancel = Add<ui::Button>(L"BCancel", nullptr, DesignRect{264, 314, 80, 25}, L"Cancel");
    ok.OnClick = [this] { Accept(); };
    cancel.OnClick = [this] { Close(); };

    // The same order as the controls were made in, without the labels. A control added to the
    // dialog has to be put in at the matching place in both.
    std::vector<ui::Control*> order(dayBoxes_.begin(), dayBoxes_.end());
    order.insert(order.end(), {&everyDay, &weekdays, &weekend, hourBox_, minuteBox_});
    order.insert(order.end(), operationRadios_.begin(), operationRadios_.end());
    order.insert(order.end(), {wakeBox_, &ok, &cancel});
    SetTabOrder(std::move(order));
}

void ScheduleEntryDialog::Show(const morvane::ScheduleEntry& entry, const morvane::WeekNames& week,
                               const Unavailable& unavailable)
{
    shown_ = entry;
    // The dialog is used again and again: without this, a Cancel would hand back the entry from an
    // earlier OK.
    result_.reset();
    for (size_t i = 0; i < dayBoxes_.size(); ++i) {
        // The week wraps round after day 6: with firstDay 6 the boxes stand for days 6, 0, 1, 2,
        // 3, 4 and 5. All of dayOf_ must be set before TickDays below reads it.
        dayOf_[i] = (week.firstDay + static_cast<int>(i)) % 7;
        dayBoxes_[i]->SetCaption(week.shortNames[static_cast<size_t>(dayOf_[i])]);
    }
    TickDays(entry.days);
    hourBox_->SetText(std::to_wstring(entry.time.hour));
    minuteBox_->SetText(std::to_wstring(entry.time.minute));
    // The captions follow the language on show, as the list's names do.
    for (const PowerOperation operation : morvane::kAllPowerOperations) {
        ui::RadioButton& radio = *operationRadios_[static_cast<size_t>(operation)];
        radio.SetCaption(texts_(TextsOf(operation).name));
        // An empty function counts as no reason, so every operation can then be chosen.
        const auto reason = unavailable ? unavailable(operation) : std::nullopt;
        radio.SetEnabled(!reason);
        // The hint is set even when there is no reason, so that one left from an earlier showing
        // goes away.
        radio.SetHint(reason.value_or(L""));
        if (reason)
            radio.ShowHintAsTooltip();
    }
    Choose(entry.operation);
    wakeBox_->SetChecked(entry.wake);
}

std::optional<morvane::ScheduleEntry> ScheduleEntryDialog::Edit(const morvane::ScheduleEntry& entry,
                                                                const morvane::WeekNames& week,
                                                                const Unavailable& unavailable)
{
    Show(entry, week, unavailable);
    // Returns once the window is hidden. Only Accept fills result_, so Esc, Cancel and closing the
    // window all come out as none.
    ui::ShowModally(*this);
    return result_;
}

void ScheduleEntryDialog::Choose(PowerOperation operation)
{
    operation_ = operation;
    // Each radio is set, not just the new one, so exactly one is checked whether the choice came
    // from a click or from Show.
    for (const PowerOperation each : morvane::kAllPowerOperations)
        operationRadios_[static_cast<size_t>(each)]->SetIsChecked(each == operation);
}

void ScheduleEntryDialog::TickDays(morvane::DaySet days)
{
    // Goes by the day each box stands for, not by its place, so the same set is right in any week
    // order.
    for (size_t i = 0; i < dayBoxes_.size(); ++i)
        dayBoxes_[i]->SetChecked((days & morvane::DayBit(dayOf_[i])) != 0);
}

morvane::DaySet ScheduleEntryDialog::TickedDays() const
{
    morvane::DaySet days = morvane::kNoDays;
    // The reverse of TickDays, through the same dayOf_.
    for (size_t i = 0; i < dayBoxes_.size(); ++i)
        if (dayBoxes_[i]->IsChecked())
            days |= morvane::DayBit(dayOf_[i]);
    return days;
}

void ScheduleEntryDialog::Accept()
{
    const morvane::DaySet days = TickedDays();
    // The first test that fails ends Accept, with the window still open and result_ untouched. The
    // focus goes to the first box, as no single day is at fault.
    if (days == morvane::kNoDays)
        return Refuse(texts_(morvane::Text::ScheduleNoDays), *dayBoxes_[0]);
    // The list ends at 23 but the box can be typed in, so 24 can stand here and has to be refused,
    // as does an empty field.
    const auto hour = morvane::ParseDigits(hourBox_->Text());
    if (!hour || *hour > 23)
        return Refuse(morvane::WithFullStop(texts_(morvane::Text::HourRange)), *hourBox_);
    const auto minute = morvane::ParseDigits(minuteBox_->Text());
    if (!minute || *minute > 59)
        return Refuse(morvane::WithFullStop(texts_(morvane::Text::MinuteRange)), *minuteBox_);

    // Starts from the entry as shown, so that fields with no control here survive the edit.
    morvane::ScheduleEntry entry = shown_;
    entry.days = days;
    entry.time = {*hour, *minute};
    entry.operation = operation_;
    entry.wake = wakeBox_->IsChecked();
    result_ = entry;
    Close();
}

void ScheduleEntryDialog::Refuse(const std::wstring& text, ui::Control& field)
{
    // The message comes first, since its own window takes the focus while it is up.
    ShowMessage(text);
    field.SetFocus();
}

// Hidden, not destroyed: the control pointers stay good for the next Edit.
void ScheduleEntryDialog::Close() { ::ShowWindow(Handle(), SW_HIDE); }

LRESULT ScheduleEntryDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    // A control's notification carries its window handle in lp. Zero there marks a command from
    // the keys, so a control whose id happened to equal IDOK would not be taken for Enter.
    case WM_COMMAND:
        // The dialog keys: Enter is OK, Esc is Cancel.
        if (lp == 0 && LOWORD(wp) == IDOK) {
            Accept();
            return 0;
        }
        if (lp == 0 && LOWORD(wp) == IDCANCEL) {
            Close();
            return 0;
        }
        break;
    case WM_CLOSE:
        // Kept for the next entry.
        Close();
        return 0;
    default:
        break;
    }
    return Form::WindowProc(msg, wp, lp);
}
