#include "i18n/language_files.h"

#include <windows.h>

#include "i18n/language_catalogue.h"
#include "i18n/text_catalogue.h"
#include "i18n/text_direction.h"
#include "win32/form.h"
#include "win32/ini_file.h"
#include "win32/file_kinds.h"

namespace {

const std::wstring kSection = L"Language";
// The text properties the component layer publishes; a kind has a few of them.
const wchar_t* const kProperties[] = {L"Caption", L"Hint", L"Text", L"SimpleText", L"Items", L"AccessibleName"};

// The name comes from the settings file and from menu captions that a language
// file can rewrite: it must not lead anywhere but the two language places.
std::wstring LanguageFile(const std::wstring& folder, const std::wstring& name)
{
    if (!morvane::IsSafeLanguageName(name))
        return {};
    return folder + name + L".ini";
}

}  // namespace

std::wstring LanguageFileBesideExecutable(const std::wstring& executableFolder, const std::wstring& name)
{
    return LanguageFile(executableFolder, name);
}

std::wstring LanguageFileInFolder(const std::wstring& executableFolder, const std::wstring& name)
{
    return LanguageFile(executableFolder + L"Language\\", name);
}

namespace {

// The places in the order they are applied, the later one winning.
std::vector<std::wstring> LanguageFiles(const std::wstring& executableFolder, const std::wstring& name)
{
    std::vector<std::wstring> found;
    for (const std::wstring& path :
         {LanguageFileBesideExecutable(executableFolder, name), LanguageFileInFolder(executableFolder, name)}) {
        if (!path.empty() && ui::IsFile(path))
            found.push_back(path);
    }
    return found;
}

}  // namespace

void UseLanguageFont(ui::Form& form) { form.SetFontFace(L"Tahoma", 9); }

bool HasLanguageFile(const std::wstring& executableFolder, const std::wstring& name)
{
    return !LanguageFiles(executableFolder, name).empty();
}

bool LanguageReadsRightToLeft(const std::wstring& executableFolder, const std::wstring& name)
{
    std::vector<std::wstring> texts;
    for (const std::wstring& path : LanguageFiles(executableFolder, name)) {
        // A section too large to read whole is no language file of ours: it
        // leaves the layout as it is for left to right.
        if (const auto keys = ui::IniFile(path).ReadSection(kSection))
            for (const auto& [key, value] : *keys)
                texts.push_back(value);
    }
    return morvane::ReadsRightToLeft(texts);
}

namespace {

void TranslateFormFrom(ui::Form& form, const ui::IniSection& section)
{
    const auto read = [&](const std::wstring& key) { return section.ReadString(key, L""); };
    const std::wstring caption = read(form.Name() + L".Caption");
    if (!caption.empty())
        form.SetCaption(caption);
    UseLanguageFont(form);
    // An empty value counts as missing: a language file cannot blank a text.
    for (const auto& component : form.Components()) {
        for (const wchar_t* property : kProperties) {
            if (!component->HasProperty(property))
                continue;
            const std::wstring value = read(form.Name() + L"." + component->Name() + L"." + property);
            // A text that is already there is not set again: the English file
            // at start repeats most of them, and each setting costs a redraw.
            if (!value.empty() && component->GetProperty(property) != value)
                component->SetProperty(property, value);
        }
    }
    form.TextsTranslated();
}

}  // namespace

void TranslateForm(ui::Form& form, const std::wstring& path)
{
    if (path.empty() || !ui::IsFile(path))
        return;
    const ui::IniFile file(path);
    // The section is read once: a key at a time, the file would be opened and
    // searched hundreds of times, which made the start noticeably slower.
    TranslateFormFrom(form, ui::IniSection(file, kSection));
}

bool ApplyLanguage(const std::wstring& executableFolder, const std::wstring& name, const std::vector<ui::Form*>& forms,
                   morvane::TextCatalogue* texts)
{
    const std::vector<std::wstring> files = LanguageFiles(executableFolder, name);
    if (files.empty())
        return false;
    if (texts)
        texts->Reset();
    // Each file is read once for every window and the texts alike.
    for (const std::wstring& path : files) {
        const ui::IniFile file(path);
        const ui::IniSection section(file, kSection);
        for (ui::Form* form : forms)
            TranslateFormFrom(*form, section);
        if (texts && section.Keys())
            for (const auto& [key, value] : *section.Keys())
                texts->Take(key, value);
    }
    return true;
}
