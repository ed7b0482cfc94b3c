#pragma once
// A report list with a check box in each row: one row selected at most, the
// whole row marked. The marks are set from outside and never by the user: a
// click on a row's box, or Space, asks for the row's mark to change
// (OnCheckRequest), and whoever owns what the rows show sets the marks again.
// Enter and a double-click open the selected row, Delete asks to remove it.

#include <functional>
#include <string>
#include <vector>

#include "win32/controls/control.h"
#include "win32/window_hook.h"

namespace ui {

class ListView : public Control {
public:
    struct Column {
        std::wstring text;
        int width = 0;  // 96-dpi units
    };
    struct Row {
        bool checked = false;
        std::vector<std::wstring> cells;  // one a column
    };

    ListView(Form* owner, std::wstring name, Control* parent, DesignRect bounds, const std::vector<Column>& columns);

    int ColumnCount() const { return static_cast<int>(widths_.size()); }
    std::wstring ColumnText(int column) const;
    void SetColumnText(int column, const std::wstring& text);

    // Replaces the rows and selects the one given (-1: none). Nobody is told.
    void SetRows(const std::vector<Row>& rows, int selected);
    int RowCount() const;
    std::wstring Cell(int row, int column) const;
    bool IsChecked(int row) const;
    // -1 when no row is selected.
    int Selected() const;
    void SetSelected(int row);

    // The user selected another row, or none.
    std::function<void()> OnSelect;
    // The user asked for the row's mark to change.
    std::function<void(int row)> OnCheckRequest;
    std::function<void(int row)> OnOpen;
    std::function<void(int row)> OnDeleteKey;

    LRESULT OnNotify(const NMHDR& header) override;
    void ApplyLayout() override;

private:
    static LRESULT KeyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, void* context, const NextProc& next);
    void SetWidths() const;
    void SetMark(int row, bool checked) const;
    void Report(const std::function<void(int)>& callback, int row) const;

    std::vector<int> widths_;
    // Rows and marks set from code, which the list's notifications must not
    // take for the user's.
    bool settingRows_ = false;
};

}  // namespace ui
