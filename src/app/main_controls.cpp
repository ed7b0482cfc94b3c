// Where each of the main window's controls stands, with its name and caption.

#include "app/main_controls.h"

#include <string>
#include <vector>

#include "win32/controls/bevel.h"
#include "win32/controls/label.h"
#include "win32/controls/panel.h"

using morvane::PowerOperation;
using ui::DesignRect;

// Grown below the countdown by the event's radio button and its two rows, and
// below those by the rows of what counts as use for no input.
constexpr int kSchedulePanelHeight = 300;

namespace {

std::vector<std::wstring> Numbers(int first, int last)
{
    std::vector<std::wstring> items;
    for (int i = first; i <= last; ++i)
        items.push_back(std::to_wstring(i));
    return items;
}

struct OperationRadio {
    PowerOperation operation;
    const wchar_t* name;
    DesignRect place;
    const wchar_t* caption;
};

// In tab order; the first begins the group the arrow keys walk.
constexpr OperationRadio kOperationRadios[] = {
    {PowerOperation::Shutdown, L"RShutdown", DesignRect{8, 17, 116, 17}, L"Shutdown"},
    {PowerOperation::Hibernation, L"Rhibernation", DesignRect{151, 58, 113, 17}, L"Hibernation"},
    {PowerOperation::Restart, L"RReboot", DesignRect{151, 17, 116, 17}, L"Restart"},
    {PowerOperation::Lock, L"RLock", DesignRect{8, 96, 135, 17}, L"Lock/Swich User"},
    {PowerOperation::LogOff, L"RLogoff", DesignRect{8, 58, 113, 17}, L"Log Off"},
    {PowerOperation::CloseMonitor, L"RCloseMonitor", DesignRect{151, 96, 113, 17}, L"Close Monitor"},
    {PowerOperation::Sleep, L"RSleep", DesignRect{8, 134, 116, 17}, L"Sleep"},
};

// What a screen reader calls each field: the caption of its visible label, or,
// where no label says what it holds, a text of its own (a language file's
// "AccessibleName"). A new field is one more row.
struct SpokenField {
    const wchar_t* field;
    const wchar_t* label;    // what is shown beside it, or above it; nullptr: the field's own text
    const wchar_t* ownName;  // with no label
};

constexpr SpokenField kSpokenFields[] = {
    {L"DateTimePicker1", L"LDate", nullptr},
    {L"CBHour", L"LHour", nullptr},
    {L"CBMinute", L"LMinute", nullptr},
    // Its label is the countdown's radio button as much as "Later": neither
    // tells a listener what the number is.
    {L"CBCount", nullptr, L"Countdown length"},
    // "<count> - <unit> Later": the unit is what is later.
    {L"CBUnit", L"Llater", nullptr},
    {L"CBEvent", L"Revent", nullptr},
    // The event's fields are read as what the chosen event waits for:
    // "No Input For, 10", "Program Exits, encoder.exe".
    {L"CBEventCount", L"CBEvent", nullptr},
    {L"CBEventUnit", L"CBEvent", nullptr},
    {L"CBProgram", L"CBEvent", nullptr},
    {L"CBBatteryPercent", L"CBEvent", nullptr},
    // "Below" and "%" beside it say little out of sight.
    {L"CBEventPercent", nullptr, L"Processor use below, in percent"},
};

// A label's caption as a name: without the colon that leads the eye to the field.
std::wstring SpokenCaption(std::wstring caption)
{
    while (!caption.empty() && (caption.back() == L':' || caption.back() == L'\uFF1A' || caption.back() == L' '))
        caption.pop_back();
    return caption;
}

void NameFieldsForScreenReaders(const ui::Form& window)
{
    for (const SpokenField& row : kSpokenFields) {
        auto& field = window.Get<ui::Control>(row.field);
        if (row.label) {
            const auto& label = window.Get<ui::Control>(row.label);
            field.SetSpokenName([&label] {
                return SpokenCaption(label.GetProperty(L"Caption").value_or(label.GetProperty(L"Text").value_or(L"")));
            });
        } else {
            field.SetAccessibleName(row.ownName);
            field.SetSpokenName([&field] { return field.AccessibleName().value_or(L""); });
        }
    }
}

}  // namespace

MainControls MainControls::Create(ui::Form& window, HFONT fieldFont)
{
    MainControls c;
    // Created in tab order, panel by panel: the dialog keys walk the windows in
    // creation order.
    auto* operationPanel = &window.Add<ui::Panel>(L"TntPanel2", nullptr, DesignRect{0, kSchedulePanelHeight, 268, 173});
    auto* schedulePanel = &window.Add<ui::Panel>(L"TntPanel1", nullptr, DesignRect{0, 0, 268, kSchedulePanelHeight});
    auto* commandPanel = &window.Add<ui::Panel>(L"TntPanel3", nullptr,
                                                DesignRect{0, kSchedulePanelHeight + 173, 268, 45});
    c.statusBar = &window.Add<ui::StatusBar>(L"TntStatusBar1", nullptr,
                                             DesignRect{0, kSchedulePanelHeight + 218, 268, 19});

    std::vector<ui::Control*> tabOrder;
    for (const OperationRadio& r : kOperationRadios) {
        auto& radio = window.Add<ui::RadioButton>(r.name,
                                                  ui::RadioButton::CreateArgs{.parent = operationPanel,
                                                                              .bounds = r.place,
                                                                              .caption = r.caption,
                                                                              .firstOfGroup = tabOrder.empty()});
        c.operationRadios[static_cast<size_t>(r.operation)] = &radio;
        tabOrder.push_back(&radio);
    }

    // The fields' lists: rows 13 units high, in the fields' own font.
    const auto field = [&](const wchar_t* name, DesignRect place, std::vector<std::wstring> items,
                           ui::ComboBox::CreateArgs kind = {}) {
        kind.parent = schedulePanel;
        kind.bounds = place;
        kind.items = std::move(items);
        kind.itemHeight = 13;
        kind.font = fieldFont;
        return &window.Add<ui::ComboBox>(name, std::move(kind));
    };
    c.hourBox = field(L"CBHour", DesignRect{58, 77, 52, 21}, Numbers(0, 23));
    c.minuteBox = field(L"CBMinute", DesignRect{148, 77, 52, 21}, Numbers(0, 59));
    c.timingRadio = &window.Add<ui::RadioButton>(L"Rtiming",
                                                 ui::RadioButton::CreateArgs{.parent = schedulePanel,
                                                                             .bounds = DesignRect{13, 9, 183, 17},
                                                                             .caption = L"Timing Shutdown",
                                                                             .firstOfGroup = true});
    c.countdownRadio = &window.Add<ui::RadioButton>(L"Rtimecount",
                                                    ui::RadioButton::CreateArgs{.parent = schedulePanel,
                                                                                .bounds = DesignRect{13, 117, 183, 17},
                                                                                .caption = L"Time Shutdown"});
    c.unitBox = field(L"CBUnit", DesignRect{142, 143, 67, 21},
                      {L"Minute", L"Hour", L"Second", L"Day", L"Week", L"Month", L"Year"});
    c.countBox = field(L"CBCount", DesignRect{58, 143, 52, 21}, Numbers(1, 60));
    c.datePicker = &window.Add<ui::DatePicker>(
        L"DateTimePicker1",
        ui::DatePicker::CreateArgs{.parent = schedulePanel, .bounds = DesignRect{58, 39, 186, 21}, .font = fieldFont});
    window.Add<ui::Label>(L"LDate", schedulePanel, DesignRect{16, 42, 35, 13}, L"Date\uFF1A");
    window.Add<ui::Label>(L"Ltime", schedulePanel, DesignRect{16, 80, 34, 13}, L"Time\uFF1A");
    window.Add<ui::Label>(L"LHour", schedulePanel, DesignRect{118, 80, 23, 13}, L"Hour");
    window.Add<ui::Label>(L"LMinute", schedulePanel, DesignRect{206, 80, 32, 13}, L"Minute");
    // The dash between the count and its unit.
    window.Add<ui::Bevel>(L"Bevel1", schedulePanel, DesignRect{116, 152, 20, 3});
    window.Add<ui::Label>(L"Llater", schedulePanel, DesignRect{211, 146, 25, 13}, L"Later");
    c.eventRadio = &window.Add<ui::RadioButton>(L"Revent",
                                                ui::RadioButton::CreateArgs{.parent = schedulePanel,
                                                                            .bounds = DesignRect{13, 177, 183, 17},
                                                                            .caption = L"Event Shutdown"});
    c.eventBox = field(L"CBEvent", DesignRect{58, 203, 186, 21},
                       {L"No Input For", L"Network Quiet For", L"Program Exits", L"Processor Quiet For",
                        L"Disk Quiet For", L"Program Quiet For", L"Battery Below", L"On Battery For"},
                       {.list = true});
    // The event's own fields show only while its mode is chosen, and each
    // box's window (its list is a window of its own) waits for that.
    c.eventCountBox = field(L"CBEventCount", DesignRect{58, 229, 52, 21}, Numbers(1, 60), {.hidden = true});
    c.eventUnitBox = field(L"CBEventUnit", DesignRect{142, 229, 80, 21}, {L"Minutes", L"Hours"},
                           {.list = true, .hidden = true});
    c.programBox = field(L"CBProgram", DesignRect{58, 229, 186, 21}, {}, {.list = true, .hidden = true});
    c.batteryPercentBox = field(L"CBBatteryPercent", DesignRect{58, 229, 52, 21}, {L"5", L"10", L"15", L"20", L"30"},
                                {.hidden = true});
    // The row below the count: the processor's level, or for a program its count.
    c.eventPercentBox = field(L"CBEventPercent", DesignRect{58, 255, 52, 21}, {L"5", L"10", L"20", L"30", L"50"},
                              {.hidden = true});
    const auto hiddenLabel = [&](const wchar_t* name, DesignRect place, const wchar_t* caption) {
        auto* label = &window.Add<ui::Label>(name, schedulePanel, place, caption);
        label->SetVisible(false);
        return label;
    };
    c.batteryPercentLabel = hiddenLabel(L"LBatteryPercent", DesignRect{116, 232, 20, 13}, L"%");
    c.eventBelowLabel = hiddenLabel(L"LEventBelow", DesignRect{16, 258, 38, 13}, L"Below");
    c.eventPercentLabel = hiddenLabel(L"LEventPercent", DesignRect{116, 258, 20, 13}, L"%");
    // Why an event picked cannot be waited for on this computer.
    c.eventNote = hiddenLabel(L"LEventNote", DesignRect{16, 258, 240, 13}, L"");
    const auto useBox = [&](const wchar_t* name, DesignRect place, const wchar_t* caption) {
        return &window.Add<ui::CheckBox>(name, schedulePanel, place, caption,
                                         ui::CheckBox::Options{.hidden = true, .markedFromOutside = true});
    };
    c.filmIsUseBox = useBox(L"CBFilmIsUse", DesignRect{58, 255, 205, 17}, L"A Playing Film Counts as Use");
    c.onlyKeyboardMouseBox = useBox(L"CBOnlyKeyboardMouse", DesignRect{58, 275, 205, 17}, L"Only Keyboard and Mouse");
    c.hourBox->SetText(L"0");
    c.minuteBox->SetText(L"0");
    c.countBox->SetText(L"1");
    c.eventBox->SetItemIndex(0);
    c.eventCountBox->SetText(L"10");
    c.eventUnitBox->SetItemIndex(0);
    c.batteryPercentBox->SetText(L"20");
    c.eventPercentBox->SetText(L"10");

    c.startButton = &window.Add<ui::Button>(L"BStart", commandPanel, DesignRect{20, 9, 75, 25}, L"Start");
    c.stopButton = &window.Add<ui::Button>(L"BStop", commandPanel, DesignRect{153, 9, 75, 25}, L"Stop");

    tabOrder.insert(tabOrder.end(),
                    {c.hourBox, c.minuteBox, c.timingRadio, c.countdownRadio, c.unitBox, c.countBox, c.datePicker,
                     c.eventRadio, c.eventBox, c.eventCountBox, c.eventUnitBox, c.programBox, c.batteryPercentBox,
                     c.eventPercentBox, c.filmIsUseBox, c.onlyKeyboardMouseBox, c.startButton, c.stopButton});
    window.SetTabOrder(std::move(tabOrder));
    NameFieldsForScreenReaders(window);
    return c;
}

std::wstring MainControls::FieldTexts() const
{
    // The numbers' digits are in every face; their lists wait to be filled.
    std::wstring texts;
    for (const ui::ComboBox* box : {unitBox, eventBox, eventUnitBox, programBox})
        for (int i = 0; i < box->ItemCount(); ++i)
            texts += box->Item(i);
    return texts;
}

void MainControls::SetFieldFont(HFONT font) const
{
    for (ui::ComboBox* box : {hourBox, minuteBox, countBox, unitBox, eventBox, eventCountBox, eventUnitBox, programBox,
                              batteryPercentBox, eventPercentBox})
        box->SetOwnFont(font);
    ::SendMessageW(datePicker->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}
