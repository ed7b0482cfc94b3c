// The date, hour, minute, count and unit fields: what they accept, the range test
// when the focus leaves, the mode they select when it enters, and the re-arming
// of an armed task whenever one changes.

#include "app/main_window.h"
#include "common/app_error.h"
#include "common/int_text.h"
#include "schedule/target_rules.h"
#include "win32/application.h"
#include "win32/world.h"

namespace {

// Digits only; Backspace still deletes. Everything else, the control characters
// of Ctrl shortcuts included, never reaches the field.
void DigitsOnly(wchar_t& key)
{
    if ((key < L'0' || key > L'9') && key != L'\b')
        key = L'\0';
}

}  // namespace

void TFmain::CBHourKeyPress(wchar_t& key) { DigitsOnly(key); }
void TFmain::CBMinuteKeyPress(wchar_t& key) { DigitsOnly(key); }
void TFmain::CBCountKeyPress(wchar_t& key) { DigitsOnly(key); }
// The unit changes only by picking an entry.
void TFmain::CBUnitKeyPress(wchar_t& key) { key = L'\0'; }

void TFmain::DateTimePicker1Enter() { Rtiming->SetIsChecked(true); }
void TFmain::CBHourEnter() { Rtiming->SetIsChecked(true); }
void TFmain::CBMinuteEnter() { Rtiming->SetIsChecked(true); }
void TFmain::CBCountEnter() { Rtimecount->SetIsChecked(true); }
void TFmain::CBUnitEnter() { Rtimecount->SetIsChecked(true); }

void TFmain::RangeTestOnExit(ui::ComboBox* field, int highest)
{
    const std::wstring text = field->Text();
    if (text.empty())
        return;  // Start reports an empty field
    const auto value = morvane::ParseInt32(text);
    if (!value)
        throw morvane::AppError(L"'" + text + L"' is not a valid integer value");
    if (*value < 0 || *value > highest) {
        ui::App().ShowMessage(L"Please fill in the correct time!");
        field->SetText(L"");
        field->SetFocus();
    }
}

void TFmain::CBHourExit() { RangeTestOnExit(CBHour, 23); }
void TFmain::CBMinuteExit() { RangeTestOnExit(CBMinute, 59); }
void TFmain::CBCountExit() { RangeTestOnExit(CBCount, INT32_MAX); }

// The next field after a drop-down closes, while the window shows.
void TFmain::DateTimePicker1CloseUp()
{
    if (IsShowing())
        CBHour->SetFocus();
}

void TFmain::CBHourCloseUp()
{
    if (IsShowing())
        CBMinute->SetFocus();
}

void TFmain::CBCountCloseUp()
{
    if (IsShowing())
        CBUnit->SetFocus();
}

// The hour field asks for no context menu at all.
void TFmain::CBHourContextPopup(bool& handled) { handled = true; }

// While a task is armed, an edit replaces its target; only TargetTime changes.
void TFmain::TimingRearm()
{
    if (CBHour->Text().empty() || CBMinute->Text().empty())
        return;
    if (!TimerTime->IsEnabled())
        return;
    TargetTime = morvane::TimingTarget(DateTimePicker1->Date(), DateTimePicker1->DateText(), CBHour->Text(),
                                       CBMinute->Text(), false);
}

// Counted from the moment of the edit: every change restarts the countdown.
void TFmain::CountdownRearm()
{
    if (CBCount->Text().empty() || CBUnit->Text().empty())
        return;
    if (!TimerTime->IsEnabled())
        return;
    if (const auto target = morvane::CountdownTarget(ui::TheWorld().Now(), CBCount->Text(), morvane::CountdownUnitAt(CBUnit->ItemIndex())))
        TargetTime = *target;
}

void TFmain::DateTimePicker1Change() { TimingRearm(); }
void TFmain::CBHourChange() { TimingRearm(); }
void TFmain::CBMinuteChange() { TimingRearm(); }
void TFmain::CBCountChange() { CountdownRearm(); }
void TFmain::CBUnitChange() { CountdownRearm(); }
