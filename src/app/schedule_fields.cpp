// The schedule panel's fields bound to the task rules and to the mode.

#include "app/schedule_fields.h"

#include <string>

#include "common/app_error.h"
#include "common/int_text.h"

using morvane::ScheduleMode;

namespace {

// Digits only; Backspace still deletes. Everything else, the control characters
// of Ctrl shortcuts included, never reaches the field.
void DigitsOnly(wchar_t& key)
{
    if ((key < L'0' || key > L'9') && key != L'\b')
        key = L'\0';
}

}  // namespace

ScheduleFields::ScheduleFields(ui::Form& window, const MainControls& controls, morvane::Choice<ScheduleMode>& mode)
    : window_(window), c_(controls)
{
    c_.hourBox->OnKeyPress = c_.minuteBox->OnKeyPress = c_.countBox->OnKeyPress = DigitsOnly;
    // The unit changes only by picking an entry.
    c_.unitBox->OnKeyPress = [](wchar_t& key) { key = L'\0'; };

    // Entering a field selects its mode.
    c_.datePicker->OnEnter = c_.hourBox->OnEnter = c_.minuteBox->OnEnter = [&mode] { mode.Set(ScheduleMode::Timing); };
    c_.countBox->OnEnter = c_.unitBox->OnEnter = [&mode] { mode.Set(ScheduleMode::Countdown); };
    // A mode chosen while the window shows takes the focus to its first field;
    // in the tray there is no focus to move.
    mode.Subscribe([this](const std::optional<ScheduleMode>& now) {
        if (now && window_.IsShowing())
            (*now == ScheduleMode::Timing ? static_cast<ui::Control*>(c_.datePicker) : c_.countBox)->SetFocus();
    });

    c_.hourBox->OnExit = [this] { RangeTestOnExit(*c_.hourBox, 23); };
    c_.minuteBox->OnExit = [this] { RangeTestOnExit(*c_.minuteBox, 59); };
    c_.countBox->OnExit = [this] { RangeTestOnExit(*c_.countBox, INT32_MAX); };

    // The next field after a drop-down closes, while the window shows.
    const auto focusWhenShowing = [this](ui::Control* next) {
        return [this, next] {
            if (window_.IsShowing())
                next->SetFocus();
        };
    };
    c_.datePicker->OnCloseUp = focusWhenShowing(c_.hourBox);
    c_.hourBox->OnCloseUp = focusWhenShowing(c_.minuteBox);
    c_.countBox->OnCloseUp = focusWhenShowing(c_.unitBox);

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
}

morvane::TimingFields ScheduleFields::Timing() const
{
    return {c_.datePicker->Date(), c_.datePicker->DateText(), c_.hourBox->Text(), c_.minuteBox->Text()};
}

morvane::CountdownFields ScheduleFields::Countdown() const
{
    return {c_.countBox->Text(), c_.unitBox->Text(), morvane::CountdownUnitAt(c_.unitBox->ItemIndex())};
}

void ScheduleFields::ShowTarget(morvane::DateTime target)
{
    const morvane::CivilTime time = morvane::DecodeTime(target);
    ShowTimeOfDay(morvane::DecodeDate(target), time.hour, time.minute);
}

void ScheduleFields::ShowTimeOfDay(morvane::CivilDate date, int hour, int minute)
{
    c_.datePicker->SetDate(date);
    c_.hourBox->SetText(std::to_wstring(hour));
    c_.minuteBox->SetText(std::to_wstring(minute));
}

void ScheduleFields::ShowCountdown(const morvane::CountdownRequest& countdown)
{
    c_.countBox->SetText(countdown.count);
    c_.unitBox->SetItemIndex(static_cast<int>(countdown.unit));
}

void ScheduleFields::ShowToday(morvane::DateTime now) { c_.datePicker->SetDate(morvane::DecodeDate(now)); }

void ScheduleFields::Load(const Settings& stored)
{
    c_.hourBox->SetText(stored.hour);
    c_.minuteBox->SetText(stored.minute);
    // An index outside the list selects nothing and leaves the box empty.
    c_.unitBox->SetItemIndex(stored.unit >= 0 && stored.unit < c_.unitBox->ItemCount() ? stored.unit : -1);
    c_.countBox->SetText(stored.count);
}

void ScheduleFields::SaveInto(Settings& settings) const
{
    settings.hour = c_.hourBox->Text();
    settings.minute = c_.minuteBox->Text();
    settings.count = c_.countBox->Text();
    settings.unit = c_.unitBox->ItemIndex();
}

void ScheduleFields::RangeTestOnExit(ui::ComboBox& field, int highest)
{
    const std::wstring text = field.Text();
    if (text.empty())
        return;  // Start reports an empty field
    const auto value = morvane::ParseInt32(text);
    if (!value)
        throw morvane::AppError(L"'" + text + L"' is not a valid integer value");
    if (*value < 0 || *value > highest) {
        window_.ShowMessage(L"Please fill in the correct time!");
        field.SetText(L"");
        field.SetFocus();
    }
}
