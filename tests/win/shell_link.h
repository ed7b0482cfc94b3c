/*
 * Loads a .lnk file into an in-process shell link over COM and copies its text fields into a plain
 * struct that outlives the COM session.
 */
#pragma once
// Reads a shortcut back through the shell's link object.

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <string>

#include "win32/handles.h"

struct LinkProperties {
    std::wstring path, arguments, workingDirectory, description;
};

// Failure is not reported separately: if creating, querying or loading fails, all four strings
// come back empty.
inline LinkProperties ReadShortcut(const std::wstring& file)
{
    LinkProperties properties;
    ::CoInitialize(nullptr);
    {
        // The inner block ends both pointers' lifetimes before CoUninitialize runs, so no
        // interface is still held when COM shuts down.
        ui::ComPtr<IShellLinkW> link;
        ui::ComPtr<IPersistFile> persist;
        if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                         reinterpret_cast<void**>(link.Put()))) &&
            SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(persist.Put()))) &&
            SUCCEEDED(persist->Load(file.c_str(), STGM_READ))) {
            wchar_t text[MAX_PATH] = {};
            // SLGP_RAWPATH keeps environment variables unexpanded, so a target stored as
            // %windir%\notepad.exe is returned in that form.
            link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
            properties.path = text;
            link->GetArguments(text, MAX_PATH);
            properties.arguments = text;
            link->GetWorkingDirectory(text, MAX_PATH);
            properties.workingDirectory = text;
            link->GetDescription(text, MAX_PATH);
            properties.description = text;
        }
    }
    ::CoUninitialize();
    return properties;
}
