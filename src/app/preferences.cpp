// The settings file, the languages and Auto Run, kept apart from the window
// that shows them.

#include "app/preferences.h"

#include "app/schedule_runner.h"

#include "app/schedule_fields.h"
#include "app/task_runner.h"

#include "autorun/auto_run.h"
#include "common/app_error.h"
#include "i18n/language_catalogue.h"
#include "i18n/language_files.h"
#include "i18n/user_language.h"
#include "settings/program_folders.h"
#include "win32/application.h"
#include "win32/file_kinds.h"

Preferences::Preferences(ui::Application& app, const ui::Platform& platform, TaskChoices& choices)
    : app_(app),
      sys_(platform),
      choices_(choices),
      settingsBeside_(ProgramFolders(platform.shell).KeepsSettingsBeside())
{
}

std::wstring Preferences::SettingsFilePath() const
{
    return ProgramFolders(sys_.shell).Settings(settingsBeside_) + ProgramFolders::kSettingsFileName;
}

void Preferences::ReadBeforeControls(ui::Form& window)
{
    try {
        earlySettings_ = ReadSettings(SettingsFilePath(), DefaultLanguageName(sys_.shell));
        if (HasLanguageFile(ProgramFolders(sys_.shell).Executable(), earlySettings_->language)) {
            UseLanguageFont(window);
            // Mirrored before its controls are made, the window has them
            // mirrored from the start, with no second layout.
            FollowDirection(earlySettings_->language);
        }
    } catch (const morvane::AppError&) {
        earlySettings_.reset();
    }
}

Settings Preferences::ReadStored()
{
    return earlySettings_ ? *std::exchange(earlySettings_, std::nullopt)
                          : ReadSettings(SettingsFilePath(), DefaultLanguageName(sys_.shell));
}

void Preferences::Adopt(const Settings& stored)
{
    choices_.SelectMode(stored.mode);
    choices_.operation.Set(stored.operation);
    choices_.operationHints.SetOn(stored.showHint);
    choices_.warnBeforeFiring.SetOn(stored.warn);
    choices_.repeat.Set(stored.repeat.value_or(morvane::Repeat::Once));
    choices_.wake.SetOn(stored.wake.value_or(false));
    choices_.letProgramsSave.SetOn(stored.saveFirst);
    choices_.filmIsUse.SetOn(stored.filmIsUse);
    choices_.onlyKeyboardMouse.SetOn(stored.onlyKeyboardMouse);
    choices_.quietBytesPerSecond = stored.quietBytesPerSecond;
    choices_.diskBytesPerSecond = stored.diskBytesPerSecond;

    // Applied, not adopted: only the Language menu sets the current language.
    if (TranslateAll(stored.language)) {
        appliedLanguage_ = stored.language;
        FollowDirection(stored.language);
    }
}

void Preferences::Save(Settings fields) const
{
    fields.mode = choices_.SelectedMode();
    fields.operation = choices_.operation.Value();
    fields.showHint = choices_.operationHints.IsOn();
    fields.warn = choices_.warnBeforeFiring.IsOn();
    fields.repeat = choices_.SelectedRepeat();
    fields.wake = choices_.wake.IsOn();
    fields.saveFirst = choices_.letProgramsSave.IsOn();
    fields.filmIsUse = choices_.filmIsUse.IsOn();
    fields.onlyKeyboardMouse = choices_.onlyKeyboardMouse.IsOn();
    fields.quietBytesPerSecond = choices_.quietBytesPerSecond;
    fields.diskBytesPerSecond = choices_.diskBytesPerSecond;
    // A language read at start-up and never changed stays stored as it was.
    fields.language = currentLanguage_;
    WriteSettings(SettingsFilePath(), fields);
}

bool Preferences::Translate(const std::wstring& language, const std::vector<ui::Form*>& forms) const
{
    return ApplyLanguage(ProgramFolders(sys_.shell).Executable(), language, forms);
}

bool Preferences::TranslateAll(const std::wstring& language)
{
    return ApplyLanguage(ProgramFolders(sys_.shell).Executable(), language, app_.Forms(), &texts_);
}

// No check mark changes: the items are commands, not a choice shown.
void Preferences::LanguagePicked(const std::wstring& caption)
{
    const std::wstring name = morvane::LanguageNameFromCaption(caption);
    if (TranslateAll(name)) {
        currentLanguage_ = appliedLanguage_ = name;
        FollowDirection(name);
    }
}

void Preferences::FollowDirection(const std::wstring& language)
{
    if (directionLanguage_ == language)
        return;
    directionLanguage_ = language;
    app_.SetRightToLeft(LanguageReadsRightToLeft(ProgramFolders(sys_.shell).Executable(), language));
}

void Preferences::TranslateLateWindow(ui::Form& window, bool pickedOnly) const
{
    const std::wstring& language = pickedOnly ? currentLanguage_ : appliedLanguage_;
    if (!language.empty())
        Translate(language, {&window});
}

void Preferences::ReadAutoRun() { choices_.autoRun.SetOn(AutoRun(sys_.shell).IsOn()); }

// From the main menu the program starts in the tray at logon; from the tray
// menu it starts with its window.
void Preferences::AutoRunPicked(bool fromTray)
{
    const AutoRun autoRun(sys_.shell);
    // The marks end as the disk says, also when writing or deleting failed
    // (which is reported): the shortcut is the setting.
    const auto markFromDisk = [&] { choices_.autoRun.SetOn(autoRun.IsOn()); };
    try {
        if (choices_.autoRun.IsOn())
            autoRun.SwitchOn(fromTray ? L"" : L" -s", app_.Title());
        else
            autoRun.SwitchOff();
    } catch (...) {
        markFromDisk();
        throw;
    }
    markFromDisk();
}

void LoadStored(const Settings& stored, ScheduleFields& fields, Preferences& preferences, TaskRunner& runner,
                ScheduleRunner& schedule)
{
    fields.Load(stored);
    preferences.Adopt(stored);
    runner.Restore(stored);
    schedule.Restore(stored.schedule.value_or(std::vector<std::pair<std::wstring, std::wstring>>{}));
}

void SaveStored(const ScheduleFields& fields, const TaskRunner& runner, const ScheduleRunner& schedule,
                const Preferences& preferences)
{
    Settings settings;
    fields.SaveInto(settings);
    runner.SaveInto(settings);
    settings.schedule = schedule.Lines();
    preferences.Save(settings);
}

morvane::TextCatalogue StoredLanguageTexts(const ui::Platform& platform)
{
    morvane::TextCatalogue texts;
    try {
        // Looked for, never made: a start refused here leaves no folder behind.
        const ProgramFolders folders(platform.shell);
        const std::wstring path = folders.SettingsKey(folders.KeepsSettingsBeside()) + L"\\" +
                                  ProgramFolders::kSettingsFileName;
        if (!ui::IsFile(path))
            return texts;
        const Settings stored = ReadSettings(path, DefaultLanguageName(platform.shell));
        ApplyLanguage(folders.Executable(), stored.language, {}, &texts);
    } catch (const morvane::AppError&) {
        // The window, once made, tells what is wrong with the file.
    }
    return texts;
}
