#include "win32/world.h"

namespace ui {

morvane::DateTime RealWorld::Now()
{
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    const auto date = morvane::EncodeDate(st.wYear, st.wMonth, st.wDay);
    const auto time = morvane::EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
    return morvane::ComposeDateTime(date.value_or(0.0), time.value_or(0.0));
}

int RealWorld::ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type)
{
    return ::MessageBoxW(owner, text.c_str(), caption.c_str(), type);
}

bool RealWorld::NotifyIcon(DWORD message, NOTIFYICONDATAW& data)
{
    return ::Shell_NotifyIconW(message, &data) != FALSE;
}

POINT RealWorld::CursorPos()
{
    POINT pt{};
    ::GetCursorPos(&pt);
    return pt;
}

namespace {
RealWorld g_realWorld;
World* g_world = &g_realWorld;
}  // namespace

World& TheWorld() { return *g_world; }

void SetWorld(World* world) { g_world = world ? world : &g_realWorld; }

}  // namespace ui
