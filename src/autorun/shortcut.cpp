/*
 * Writes a .lnk file through the shell's COM link object. The link path's extension is checked
 * first; then OLE is started, the object is created and asked for its file interface, its fields
 * are filled in and the file is saved. A failed creation or save is thrown with its HRESULT in
 * hex.
 */
#include "autorun/shortcut.h"

#include <windows.h>
#include <objidl.h>
#include <ole2.h>
#include <shlobj.h>

#include <cwctype>

#include "common/app_error.h"
#include "win32/handles.h"

namespace {

std::wstring UpperExtension(const std::wstring& path)
{
    // A dot before the last separator belongs to a folder: "C:\a.b\run" has no extension.
    const size_t name = path.find_last_of(L"\\:/");
    const size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos || (name != std::wstring::npos && dot < name))
        return {};
    std::wstring extension = path.substr(dot);
    for (auto& ch : extension)
        ch = static_cast<wchar_t>(std::towupper(ch));
    return extension;
}

// "80070003" for a failed COM call.
std::wstring ErrorCode(HRESULT hr)
{
    wchar_t code[16];
    swprintf(code, 16, L"%08lX", static_cast<unsigned long>(hr));
    return code;
}

// OLE is up for exactly one shortcut, on every path out.
class OleScope {
public:
    // S_FALSE, for OLE already up on this thread, counts as success too and needs its own
    // OleUninitialize; a failed start must have none.
    OleScope() : initialized_(SUCCEEDED(::OleInitialize(nullptr))) {}
    ~OleScope()
    {
        if (initialized_)
            ::OleUninitialize();
    }
    OleScope(const OleScope&) = delete;
    OleScope& operator=(const OleScope&) = delete;

private:
    bool initialized_;
};

}  // namespace

void CreateShortcut(const std::wstring& target, const std::wstring& arguments, const std::wstring& linkPath,
                    const std::wstring& description)
{
    if (UpperExtension(linkPath) != L".LNK")
        throw morvane::AppError(L"File Ext Must Be: \u2032\u2032LNK\u2032\u2032!");

    // Declared before the COM pointers, so it is destroyed after them and they let go of their
    // objects while OLE is still up.
    const OleScope ole;
    ui::ComPtr<IShellLinkW> link;
    ui::ComPtr<IPersistFile> file;
    HRESULT hr = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    reinterpret_cast<void**>(link.Put()));
    if (SUCCEEDED(hr))
        hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()));
    if (FAILED(hr))
        throw morvane::AppError(L"Unable to create a shortcut (error 0x" + ErrorCode(hr) + L")", L"ShortcutUncreatable",
                                {{L"error", ErrorCode(hr)}});

    link->SetPath(target.c_str());
    link->SetArguments(arguments.c_str());
    // Keeps the separator: "C:\Apps\run.exe" gives "C:\Apps\". With none found, npos + 1 wraps to
    // 0 and the folder is empty.
    const std::wstring folder = target.substr(0, target.find_last_of(L"\\:") + 1);
    link->SetWorkingDirectory(folder.c_str());
    link->SetDescription(description.c_str());
    // A shortcut that was not written must not pass for one that was: Auto Run
    // would show on with nothing to start the program at logon.
    hr = file->Save(linkPath.c_str(), FALSE);
    if (FAILED(hr))
        throw morvane::AppError(L"Unable to write the shortcut " + linkPath + L" (error 0x" + ErrorCode(hr) + L")",
                                L"ShortcutUnwritable", {{L"path", linkPath}, {L"error", ErrorCode(hr)}});
}
