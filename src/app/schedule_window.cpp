// The standing schedule's list and its buttons, bound to the book that owns
// the entries.

#include "app/schedule_window.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "app/operation_texts.h"
#include "win32/modal.h"
#include "win32/system_time.h"
#include "win32/user_week.h"

using morvane::Text;
using ui::DesignRect;

namespace {

// The list's columns, in the order of its cells.
enum Column { kDays, kTime, kOperation, kWake, kNext };
// Entry i belongs to column i of the enum and to width i below; the constructor walks all three by
// this array's size, so a new column must be added to each at the same place.
constexpr Text kColumnTexts[] = {Text::ScheduleColumnDays, Text::ScheduleColumnTime, Text::ScheduleColumnOperation,
                                 Text::ScheduleColumnWake, Text::ScheduleColumnNext};
constexpr int kColumnWidths[] = {150, 50, 110, 60, 190};

std::wstring TwoDigits(int value) { return (value < 10 ? L"0" : L"") + std::to_wstring(value); }

// Always 24-hour with padded parts, whatever the locale: 7 and 5 give "07:05".
std::wstring TimeText(int hour, int minute) { return TwoDigits(hour) + L":" + TwoDigits(minute); }

}  // namespace

// The shell is read again at every call, so a caller that asks at each refresh picks up changed
// regional settings.
morvane::WeekNames LocaleWeekNames(const ui::Platform& platform)
{
    const ui::UserWeek week = ui::ReadUserWeek(platform.shell);
    return {.shortNames = week.shortNames, .firstDay = week.firstDay};
}

ScheduleWindow::ScheduleWindow(ui::Application& app, const ui::Platform& platform, HWND owner, ScheduleBook& book,
                               const morvane::TextCatalogue& texts, Locale locale,
                               const std::function<void(ui::Form&)>& translate)
    : ui::Form(app, platform, L"FSchedule", L"Schedule", ui::DialogStyle(owner, 600, 248)),
      book_(book),
      texts_(texts),
      locale_(std::move(locale))
{
    // Only a function the caller left empty gets the system's version. This one holds platform by
    // reference, so the platform must outlive the window.
    if (!locale_.week)
        locale_.week = [&platform] { return LocaleWeekNames(platform); };
    if (!locale_.shortDate)
        locale_.shortDate = ui::ShortDateText;

    std::vector<ui::ListView::Column> columns;
    for (size_t i = 0; i < std::size(kColumnTexts); ++i)
        columns.push_back({texts_(kColumnTexts[i]), kColumnWidths[i]});
    // Made in tab order: the list first, then the buttons left to right.
    list_ = &Add<ui::ListView>(L"LVEntries", nullptr, DesignRect{8, 8, 584, 196}, columns);
    // No label tells a screen reader what the list holds.
    list_->SetAccessibleName(L"Schedule entries");
    list_->SetSpokenName([this] { return list_->AccessibleName().value_or(L""); });
    auto& add = Add<ui::Button>(L"BAdd", nullptr, DesignRect{8, 214, 90, 25}, L"Add");
    editButton_ = &Add<ui::Button>(L"BEdit", nullptr, DesignRect{104, 214, 90, 25}, L"Edit");
    removeButton_ = &Add<ui::Button>(L"BRemove", nullptr, DesignRect{200, 214, 90, 25}, L"Remove");
    skipButton_ = &Add<ui::Button>(L"BSkip", nullptr, DesignRect{296, 214, 150, 25}, texts_(Text::ScheduleSkipNext));
    auto& close = Add<ui::Button>(L"BClose", nullptr, DesignRect{502, 214, 90, 25}, L"Close");
    SetTabOrder({list_, &add, editButton_, removeButton_, skipButton_, &close});

    add.OnClick = [this] { AddEntry(); };
    editButton_->OnClick = [this] {
        if (SelectedRow())
            EditEntry(SelectedIndex());
    };
    removeButton_->OnClick = [this] {
        if (SelectedRow())
            RemoveEntry(SelectedIndex());
    };
    skipButton_->OnClick = [this] { SkipEntry(); };
    close.OnClick = [this] { Close(); };
    list_->OnSelect = [this] { UpdateButtons(); };
    list_->OnCheckRequest = [this](int row) { SwitchEntry(row); };
    list_->OnOpen = [this](int row) { EditEntry(row); };
    list_->OnDeleteKey = [this](int row) { RemoveEntry(row); };

    // Made before translate runs, which dereferences it, and after this window has a handle to
    // pass on.
    dialog_ = std::make_unique<ScheduleEntryDialog>(app, platform, Handle(), texts_);
    if (translate) {
        translate(*this);
        translate(*dialog_);
    }
    // Hooked up last, because Refresh uses the list and the three buttons that depend on a
    // selection. The book has one such slot, which this window takes over.
    book_.onChanged = [this] { Refresh(); };
    Refresh();
}

// The book outlives the window, and its callback holds this: left in place, the next change would
// call into a destroyed object.
ScheduleWindow::~ScheduleWindow() { book_.onChanged = nullptr; }

void ScheduleWindow::ShowModal()
{
    Refresh();
    ui::ShowModally(*this);
}

int ScheduleWindow::SelectedIndex() const { return list_->Selected(); }

// The pointer leads into rows_, so it holds only until the next Refresh replaces them. An index of
// -1 or one past the rows gives null.
const ScheduleBook::Row* ScheduleWindow::SelectedRow() const
{
    const int index = SelectedIndex();
    return index >= 0 && index < static_cast<int>(rows_.size()) ? &rows_[static_cast<size_t>(index)] : nullptr;
}

// Call it before the book is changed: the book's onChanged runs Refresh, which takes the wish and
// clears it. Set afterwards, it would steer some later, unrelated refresh instead.
void ScheduleWindow::SelectAfterwards(std::optional<morvane::ScheduleEntry> entry, int index)
{
    wanted_ = Selection{entry, index};
}

void ScheduleWindow::Refresh()
{
    // Where the selection goes: to the entry an edit left, else to the one
    // selected now, found again by what it is, nearest its old place.
    std::optional<Selection> wanted = std::exchange(wanted_, std::nullopt);
    // The entry is copied here, while the old rows still exist; the pointer is worthless after the
    // next assignment.
    if (!wanted)
        if (const ScheduleBook::Row* row = SelectedRow())
            wanted = Selection{row->entry, SelectedIndex()};

    // A row's position here is also the index handed to the book's Replace, Remove, SwitchOn and
    // Skip, so the rows must stay in the book's order, neither sorted nor filtered.
    rows_ = book_.Rows();
    int selected = -1;
    if (wanted && !rows_.empty()) {
        for (size_t i = 0; i < rows_.size(); ++i) {
            // Equal entries may occur twice, so distance decides: with matches at 1 and 4 and a
            // wanted place of 3, row 4 wins. On a tie the earlier row stays, since the comparison
            // is strict.
            const bool same = wanted->entry && rows_[i].entry == *wanted->entry;
            if (same &&
                (selected < 0 || std::abs(static_cast<int>(i) - wanted->index) < std::abs(selected - wanted->index)))
                selected = static_cast<int>(i);
        }
        // Removing the last of three rows wants place 2 with two rows left, which clamps to 1. The
        // check for empty rows above matters, as clamp needs its upper bound not below the lower
        // one.
        if (selected < 0)
            selected = std::clamp(wanted->index, 0, static_cast<int>(rows_.size()) - 1);
    }

    // The language may have changed with the rows.
    for (size_t i = 0; i < std::size(kColumnTexts); ++i)
        list_->SetColumnText(static_cast<int>(i), texts_(kColumnTexts[i]));
    list_->SetRows(ListRows(locale_.week()), selected);
    UpdateButtons();
}

std::vector<ui::ListView::Row> ScheduleWindow::ListRows(const morvane::WeekNames& week) const
{
    std::vector<ui::ListView::Row> rows;
    for (const ScheduleBook::Row& row : rows_) {
        const morvane::ScheduleEntry& entry = row.entry;
        std::vector<std::wstring> cells(std::size(kColumnTexts));
        cells[kDays] = morvane::DaysText(entry.days, week, texts_);
        cells[kTime] = TimeText(entry.time.hour, entry.time.minute);
        cells[kOperation] = texts_(TextsOf(entry.operation).name);
        cells[kWake] = entry.wake ? texts_(Text::ScheduleWakes) : L"";
        cells[kNext] = NextText(row, week);
        rows.push_back({entry.on, std::move(cells)});
    }
    return rows;
}

// "Fri 19/12/2026 23:00", and the date set aside after it: an entry that is
// off comes round at no time.
std::wstring ScheduleWindow::NextText(const ScheduleBook::Row& row, const morvane::WeekNames& week) const
{
    if (!row.entry.on || !row.next)
        return {};
    const morvane::CivilTime time = morvane::DecodeTime(row.next->moment);
    // The day number indexes shortNames directly, so these names must stand in DayOfWeek's order
    // and not be rotated to begin at the user's firstDay.
    std::wstring next = texts_(Text::ScheduleNextAt,
                               {{L"day", week.shortNames[static_cast<size_t>(morvane::DayOfWeek(row.next->moment))]},
                                {L"date", locale_.shortDate(morvane::DecodeDate(row.next->moment))},
                                {L"time", TimeText(time.hour, time.minute)}});
    if (!row.entry.skipped)
        return next;
    // The finished text of the next occurrence becomes one field of the longer one, so a
    // translation can place the skipped date on either side of it.
    return texts_(Text::ScheduleSkips, {{L"next", next}, {L"date", locale_.shortDate(*row.entry.skipped)}});
}

void ScheduleWindow::UpdateButtons()
{
    const ScheduleBook::Row* row = SelectedRow();
    // Add and Close are left out, as they need no selection. A button is touched only when its
    // state really differs.
    for (ui::Button* button : {editButton_, removeButton_, skipButton_})
        if (button->IsEnabled() != (row != nullptr))
            button->SetEnabled(row != nullptr);
    const bool skipped = row && row->entry.skipped;
    const std::wstring caption = texts_(skipped ? Text::ScheduleUndoSkip : Text::ScheduleSkipNext);
    if (skipButton_->Caption() != caption)
        skipButton_->SetCaption(caption);
}

void ScheduleWindow::AddEntry()
{
    // The book decides which operations cannot be chosen. An empty result leaves both the book and
    // the selection as they were.
    const auto entry = dialog_->Edit(book_.NewEntry(), locale_.week(), [this](morvane::PowerOperation operation) {
        return book_.Unavailable(operation);
    });
    if (!entry)
        return;
    // A new entry comes at the end of the list, or wherever the book puts it.
    SelectAfterwards(*entry, static_cast<int>(rows_.size()));
    book_.Add(*entry);
}

void ScheduleWindow::EditEntry(int index)
{
    // The list's callbacks pass their row straight here, without the check the Edit button makes
    // first.
    if (index < 0 || index >= static_cast<int>(rows_.size()))
        return;
    const auto entry = dialog_->Edit(
        rows_[static_cast<size_t>(index)].entry, locale_.week(),
        [this](morvane::PowerOperation operation) { return book_.Unavailable(operation); });
    if (!entry)
        return;
    SelectAfterwards(*entry, index);
    book_.Replace(static_cast<size_t>(index), *entry);
}

void ScheduleWindow::RemoveEntry(int index)
{
    if (index < 0 || index >= static_cast<int>(rows_.size()))
        return;
    const morvane::ScheduleEntry& entry = rows_[static_cast<size_t>(index)].entry;
    const std::wstring question = texts_(Text::ScheduleRemove,
                                         {{L"days", morvane::DaysText(entry.days, locale_.week(), texts_)},
                                          {L"time", TimeText(entry.time.hour, entry.time.minute)},
                                          {L"operation", texts_(TextsOf(entry.operation).name)}});
    // No is the default button, so a hasty Enter keeps the entry; whatever is not an explicit Yes
    // does too.
    if (Report().Warn(question, MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    // The selection moves to the entry that takes the removed one's place.
    SelectAfterwards(std::nullopt, index);
    book_.Remove(static_cast<size_t>(index));
}

void ScheduleWindow::SwitchEntry(int index)
{
    if (index < 0 || index >= static_cast<int>(rows_.size()))
        return;
    // A copy with the flag already flipped, because Refresh compares whole entries: the old value
    // would no longer match the row after the switch.
    morvane::ScheduleEntry switched = rows_[static_cast<size_t>(index)].entry;
    switched.on = !switched.on;
    SelectAfterwards(switched, index);
    book_.SwitchOn(static_cast<size_t>(index), switched.on);
}

void ScheduleWindow::SkipEntry()
{
    const ScheduleBook::Row* row = SelectedRow();
    if (!row)
        return;
    const int index = SelectedIndex();
    // The one button both skips and undoes: an entry with a date set aside asks for false. It is
    // read before the book is called, since the refresh that follows invalidates row.
    const bool skip = !row->entry.skipped;
    // The skipped date is the book's to set: the entry is found again by its place.
    SelectAfterwards(std::nullopt, index);
    book_.Skip(static_cast<size_t>(index), skip);
}

// The button, Esc and WM_CLOSE all end here. The window is hidden, not destroyed, so its controls
// and entry dialog remain usable.
void ScheduleWindow::Close() { ::ShowWindow(Handle(), SW_HIDE); }

LRESULT ScheduleWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    // Notifications from controls carry the control's handle in lp, so a zero lp keeps one whose
    // id equals IDCANCEL from closing the window.
    case WM_COMMAND:
        // Esc closes; Enter in the list opens its entry, elsewhere it means nothing.
        if (lp == 0 && LOWORD(wp) == IDCANCEL) {
            Close();
            return 0;
        }
        break;
    case WM_CLOSE:
        // Kept for the next showing.
        Close();
        return 0;
    default:
        break;
    }
    return Form::WindowProc(msg, wp, lp);
}
