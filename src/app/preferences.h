#pragma once
// What the program keeps between runs and applies around the window: the
// settings file (its choices go to and come from TaskChoices), the language
// files (read at start or picked from the Language menu) and Auto Run (the
// shortcut in the Startup folder, which is the setting itself).

#include <optional>
#include <string>
#include <vector>

#include "app/task_choices.h"
#include "i18n/text_catalogue.h"
#include "settings/settings_file.h"
#include "win32/form.h"
#include "win32/platform.h"

class Preferences {
public:
    Preferences(ui::Application& app, const ui::Platform& platform, TaskChoices& choices);

    std::wstring SettingsFilePath() const;
    // Before the window's controls are made: a language file to apply brings
    // its font, which a window with no controls yet takes at no cost. A
    // failure is left for ReadStored to report.
    void ReadBeforeControls(ui::Form& window);
    // The stored settings, as read before the controls or from the file now.
    Settings ReadStored();
    // The stored choices go to the model, the stored language to the windows.
    void Adopt(const Settings& stored);
    // Writes the fields given with the choices and the language picked.
    void Save(Settings fields) const;

    // The words said while running, in the language the windows show; they
    // change with it.
    const morvane::TextCatalogue& Texts() const { return texts_; }

    // The language last picked from the Language menu in this run; empty until then.
    const std::wstring& CurrentLanguage() const { return currentLanguage_; }
    void SetCurrentLanguage(std::wstring language) { currentLanguage_ = std::move(language); }
    // Applies a language's files to the windows given; true when any was found.
    bool Translate(const std::wstring& language, const std::vector<ui::Form*>& forms) const;
    // The same for every window, and the texts said while running follow.
    bool TranslateAll(const std::wstring& language);
    // A Language menu item's caption names the language.
    void LanguagePicked(const std::wstring& caption);
    // A window made after start shows the language the others show, or only a
    // picked one: About is translated only by a pick.
    void TranslateLateWindow(ui::Form& window, bool pickedOnly) const;

    // The marks follow the shortcut on disk.
    void ReadAutoRun();
    // After a menu pick flipped the choice: the shortcut follows it.
    void AutoRunPicked(bool fromTray);

private:
    // The windows are laid out the way the language reads: right to left for
    // a language whose texts are mostly in such a script.
    void FollowDirection(const std::wstring& language);

    ui::Application& app_;
    const ui::Platform& sys_;
    TaskChoices& choices_;
    // Decided once, as the guard against a second copy was: a stick that turns
    // read-only while the program runs gets a failed save reported, not
    // settings that move to AppData behind the user's back.
    const bool settingsBeside_;
    // The settings as read before the controls were made, until adopted.
    std::optional<Settings> earlySettings_;
    std::wstring currentLanguage_;
    // The language whose files the windows show: read at start or picked since.
    std::wstring appliedLanguage_;
    // The language the layout's direction was last told from: at start-up the
    // same language comes before the controls are made and again when adopted,
    // and its files are read for it once.
    std::optional<std::wstring> directionLanguage_;
    morvane::TextCatalogue texts_;
};

// The words of a start that ends before its window is made: those of the
// stored language, or English when the settings cannot be read.
morvane::TextCatalogue StoredLanguageTexts(const ui::Platform& platform);

class ScheduleFields;
class ScheduleRunner;
class TaskRunner;

// What a start makes of the settings: the fields, the choices and the
// language, then a routine armed when the program ended comes round again, and
// the schedule's entries are armed.
void LoadStored(const Settings& stored, ScheduleFields& fields, Preferences& preferences, TaskRunner& runner,
                ScheduleRunner& schedule);
// The fields, an armed routine, the schedule and the choices, to the settings file.
void SaveStored(const ScheduleFields& fields, const TaskRunner& runner, const ScheduleRunner& schedule,
                const Preferences& preferences);
