#pragma once
// Language files: "<language name>.ini" beside the executable and in its
// "Language\" folder, section "Language", keys "<window>.<component>.<property>"
// (and "<window>.Caption"). They replace the built-in texts of open windows.

#include <string>
#include <vector>

namespace morvane {
class TextCatalogue;
}
namespace ui {
class Form;
}

// The font every language file brings. A window given it before its controls
// are made does not redraw them all when the file is applied.
void UseLanguageFont(ui::Form& form);

// Whether the language has a file in either of its places.
bool HasLanguageFile(const std::wstring& executableFolder, const std::wstring& name);

// Applies one language file to one window; nothing happens when there is no file.
void TranslateForm(ui::Form& form, const std::wstring& path);

// Applies the language's files (beside the executable first, then in its
// "Language\" folder) to the windows; true when any file was found.
// With texts given, the texts said while running are taken from the same
// files over English (a text no file carries stays English); without a file
// they are left as they are.
bool ApplyLanguage(const std::wstring& executableFolder, const std::wstring& name, const std::vector<ui::Form*>& forms,
                   morvane::TextCatalogue* texts = nullptr);

// Whether the language's files read right to left, told by their texts; false
// for a language with no file.
bool LanguageReadsRightToLeft(const std::wstring& executableFolder, const std::wstring& name);

// The two places a language's file may be; empty for a name that could leave them.
std::wstring LanguageFileBesideExecutable(const std::wstring& executableFolder, const std::wstring& name);
std::wstring LanguageFileInFolder(const std::wstring& executableFolder, const std::wstring& name);
