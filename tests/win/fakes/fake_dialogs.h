#pragma once
// Message boxes that are recorded and answered from a script.

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "win32/platform.h"

struct RecordedBox {
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT type;
};

class FakeDialogs : public ui::Dialogs {
public:
    std::vector<RecordedBox> boxes;
    std::deque<int> answers;  // IDOK when empty
    // Runs while a box is "open", as the user's time in front of it.
    std::function<void()> whileBoxOpen;
    int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) override
    {
        boxes.push_back({owner, text, caption, type});
        if (whileBoxOpen)
            whileBoxOpen();
        if (answers.empty())
            return IDOK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
