#pragma once
// The window FSchedule: the standing schedule's entries in a list (on/off as
// each row's check box, the days, the time, the operation, Wake, and the next
// occurrence), with Add, Edit, Remove, Skip Next and Close. Made hidden when
// first asked for, owned by the main window and shown modally. It keeps no
// entries of its own: each edit is told to the book, and the rows are read
// back whenever the book says they changed.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/schedule_book.h"
#include "app/schedule_entry_dialog.h"
#include "i18n/text_catalogue.h"
#include "schedule/standing_schedule.h"
#include "win32/controls/button.h"
#include "win32/controls/list_view.h"
#include "win32/form.h"

class ScheduleWindow : public ui::Form {
public:
    // How the user's locale writes the days and dates; the system's by default.
    struct Locale {
        std::function<morvane::WeekNames()> week;
        std::function<std::wstring(const morvane::CivilDate&)> shortDate;
    };

    // The book and the texts outlive the window. translate gives a window made
    // now the language the others show; the entry dialog is made with this one.
    ScheduleWindow(ui::Application& app, const ui::Platform& platform, HWND owner, ScheduleBook& book,
                   const morvane::TextCatalogue& texts, Locale locale = {},
                   const std::function<void(ui::Form&)>& translate = nullptr);
    ~ScheduleWindow() override;

    // Shows the rows as they are now and returns when the window is closed;
    // the program's other windows wait meanwhile.
    void ShowModal();
    ScheduleEntryDialog& EntryDialog() const { return *dialog_; }

    // The rows read again from the book, the selection kept on the same entry
    // where it still is.
    void Refresh();

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // An entry found again by what it is, nearest its place; without one, by its place.
    struct Selection {
        std::optional<morvane::ScheduleEntry> entry;
        int index;
    };
    int SelectedIndex() const;
    void UpdateButtons();
    std::vector<ui::ListView::Row> ListRows(const morvane::WeekNames& week) const;
    std::wstring NextText(const ScheduleBook::Row& row, const morvane::WeekNames& week) const;
    // The entry the user acts on; none without a selection.
    const ScheduleBook::Row* SelectedRow() const;
    // Before an edit: where the selection is to be once the rows are back.
    void SelectAfterwards(std::optional<morvane::ScheduleEntry> entry, int index);

    void AddEntry();
    void EditEntry(int index);
    void RemoveEntry(int index);
    void SwitchEntry(int index);
    void SkipEntry();
    void Close();

    ScheduleBook& book_;
    const morvane::TextCatalogue& texts_;
    Locale locale_;
    std::unique_ptr<ScheduleEntryDialog> dialog_;
    ui::ListView* list_;
    ui::Button* editButton_;
    ui::Button* removeButton_;
    ui::Button* skipButton_;
    // The rows as last read, which the list shows.
    std::vector<ScheduleBook::Row> rows_;
    std::optional<Selection> wanted_;
};

// The user's week as the list and the dialog show it.
morvane::WeekNames LocaleWeekNames(const ui::Platform& platform);
