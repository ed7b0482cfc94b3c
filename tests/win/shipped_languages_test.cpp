// Every language file the program ships: it reads, it names only components and
// properties that exist, it translates every text a user reads, its Language
// items still name their language, every text shows whole at 96 and 144 dpi,
// and every control draws its letters.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "about/about_window.h"
#include "app/schedule_window.h"
#include "app/warning_window.h"
#include "fakes/fake_schedule_book.h"
#include "file_helpers.h"
#include "i18n/language_catalogue.h"
#include "i18n/language_files.h"
#include "i18n/text_catalogue.h"
#include "layout_table.h"
#include "window_fixture.h"

namespace {

const wchar_t* const kLanguages[] = {L"English",
                                     L"German",
                                     L"French",
                                     L"Spanish",
                                     L"Italian",
                                     L"Japanese",
                                     L"ChineseSimplified",
                                     L"ChineseTraditional",
                                     L"Arabic",
                                     L"Portuguese",
                                     L"Russian",
                                     L"Korean"};

std::map<std::wstring, std::wstring> Keys(const std::wstring& file)
{
    std::vector<wchar_t> buffer(65536);
    const DWORD length = ::GetPrivateProfileSectionW(L"Language", buffer.data(), static_cast<DWORD>(buffer.size()),
                                                     file.c_str());
    std::map<std::wstring, std::wstring> keys;
    for (const wchar_t* entry = buffer.data(); entry < buffer.data() + length && *entry; entry += wcslen(entry) + 1) {
        const std::wstring line = entry;
        const size_t equals = line.find(L'=');
        keys[line.substr(0, equals)] = equals == std::wstring::npos ? L"" : line.substr(equals + 1);
    }
    return keys;
}

// What a user reads and a translation must cover.
bool IsTranslatable(const ui::Component& component)
{
    switch (component.GetKind()) {
    case ui::Kind::Label:
    case ui::Kind::RadioButton:
    case ui::Kind::CheckBox:
    case ui::Kind::Button:
        return true;
    case ui::Kind::MenuItem:
        return !static_cast<const ui::MenuItem&>(component).IsSeparator();
    default:
        return false;
    }
}

// The width of a text in a control's font.
int TextWidth(HWND control, const std::wstring& text)
{
    const HDC dc = ::GetDC(control);
    const HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, previous);
    ::ReleaseDC(control, dc);
    return size.cx;
}

int ClientWidth(HWND control)
{
    RECT rc;
    ::GetClientRect(control, &rc);
    return rc.right;
}

HFONT FontOf(HWND control) { return reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)); }

// How far a text's ink runs past its advance on the right: a last letter
// whose stroke leans out meets a frame drawn at the advance.
int Overhang(HWND control, const std::wstring& text)
{
    if (text.empty())
        return 0;
    const HDC dc = ::GetDC(control);
    const HGDIOBJ previous = ::SelectObject(dc, FontOf(control));
    ABC abc{};
    const bool known = ::GetCharABCWidthsW(dc, text.back(), text.back(), &abc);
    ::SelectObject(dc, previous);
    ::ReleaseDC(control, dc);
    return known && abc.abcC < 0 ? -abc.abcC : 0;
}

// What a text needs to show whole: its width and the ink past it.
int Needed(HWND control, const std::wstring& text) { return TextWidth(control, text) + Overhang(control, text); }

std::string Narrow(const std::wstring& text)
{
    std::string out(
        static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.pop_back();
    return out;
}

// Each item of a combo box is whole in the field it shows in: a list's field
// (the box less its button and borders) draws it a pixel in and frames the
// focus on the field's edge; an editable box's edit shows it within its margins.
void ExpectItemsFit(const ui::ComboBox& box)
{
    const HWND handle = box.Handle();
    COMBOBOXINFO info{sizeof info};
    ASSERT_TRUE(::GetComboBoxInfo(handle, &info));
    int room = 0;
    if (box.EditHandle()) {
        RECT format{};
        ::SendMessageW(box.EditHandle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        room = format.right - format.left;
    } else {
        room = info.rcItem.right - info.rcItem.left - 2;
    }
    for (int i = 0; i < box.ItemCount(); ++i) {
        const std::wstring item = box.Item(i);
        EXPECT_LE(Needed(handle, item), room) << Narrow(item);
    }
}

// The text a radio button shows begins after its mark (12 units and a pixel,
// at the window's DPI or the screen's, the larger) and half a digit's width;
// the focus frame runs a pixel outside the text on each side, and the text's
// ink must end before it.
void ExpectRadioTextFits(const ui::Control& radio)
{
    const HWND handle = radio.Handle();
    const std::wstring text = radio.GetProperty(L"Caption").value_or(L"");
    const HDC dc = ::GetDC(handle);
    const int screenDpi = ::GetDeviceCaps(dc, LOGPIXELSX);
    ::ReleaseDC(handle, dc);
    const int dpi = std::max(screenDpi, radio.Owner()->Scale(96));
    const int mark = 12 * dpi / 96 + 1;
    EXPECT_LE(mark + TextWidth(handle, L"0") / 2 + Needed(handle, text) + 1, ClientWidth(handle)) << Narrow(text);
}

// Each text a user reads is whole: a button's inside its frame, a radio
// button's beside its mark and inside its focus frame, a combo box's items in
// its field (all keep their size), a label (which takes the size of its text)
// within its panel and clear of the controls beside it.
void ExpectTextsFit(const ui::Form& window)
{
    for (const auto& component : window.Components()) {
        const auto* control = dynamic_cast<const ui::Control*>(component.get());
        if (!control || !control->Handle())
            continue;
        const HWND handle = control->Handle();
        const std::wstring text = [&] {
            std::wstring caption(static_cast<size_t>(::GetWindowTextLengthW(handle)) + 1, L'\0');
            caption.resize(
                static_cast<size_t>(::GetWindowTextW(handle, caption.data(), static_cast<int>(caption.size()))));
            return caption;
        }();
        SCOPED_TRACE(std::string(component->Name().begin(), component->Name().end()));
        switch (component->GetKind()) {
        case ui::Kind::Button:
            EXPECT_LE(TextWidth(handle, text) + 2 * ::GetSystemMetrics(SM_CXEDGE) + 8, ClientWidth(handle));
            break;
        case ui::Kind::RadioButton:
        case ui::Kind::CheckBox:
            ExpectRadioTextFits(*control);
            break;
        case ui::Kind::ComboBox:
            ExpectItemsFit(static_cast<const ui::ComboBox&>(*control));
            break;
        case ui::Kind::Label: {
            RECT label, parent;
            ::GetWindowRect(handle, &label);
            ::GetWindowRect(::GetParent(handle), &parent);
            EXPECT_LE(label.right, parent.right);
            // Controls that share a place show one at a time (each event its own fields).
            const auto shown = [](HWND h) { return (::GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) != 0; };
            for (const auto& other : window.Components()) {
                const auto* sibling = dynamic_cast<const ui::Control*>(other.get());
                if (!sibling || sibling == control || ::GetParent(sibling->Handle()) != ::GetParent(handle) ||
                    !shown(handle) || !shown(sibling->Handle()))
                    continue;
                RECT beside, overlap;
                ::GetWindowRect(sibling->Handle(), &beside);
                if (other->GetKind() == ui::Kind::ComboBox)
                    beside.bottom = beside.top + (sibling->Placement().bottom - sibling->Placement().top);
                EXPECT_FALSE(::IntersectRect(&overlap, &label, &beside))
                    << "runs " << overlap.right - overlap.left << " px into "
                    << std::string(other->Name().begin(), other->Name().end());
            }
            break;
        }
        default:
            break;
        }
    }
}

void MoveToDpi(const ui::Form& form, int dpi)
{
    RECT suggested{0, 0, 900, 1000};
    ::SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// A letter the font draws: with a glyph of its own face, or through the
// system's font linking from another; not the box of a letter drawn by none.
class GlyphCheck {
public:
    GlyphCheck() : dc_(::CreateCompatibleDC(nullptr))
    {
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), kSide, -kSide, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        bitmap_ = ::CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits_, nullptr, 0);
        previous_ = ::SelectObject(dc_, bitmap_);
    }
    ~GlyphCheck()
    {
        ::SelectObject(dc_, previous_);
        ::DeleteObject(bitmap_);
        ::DeleteDC(dc_);
    }
    GlyphCheck(const GlyphCheck&) = delete;
    GlyphCheck& operator=(const GlyphCheck&) = delete;

    // The letters of the texts that the font draws as a box.
    std::wstring Missing(HFONT font, const std::wstring& texts)
    {
        const HGDIOBJ before = ::SelectObject(dc_, font);
        const auto none = Drawn(kNoLetter);
        std::wstring missing;
        for (const wchar_t letter : texts) {
            if (letter <= L' ' || missing.find(letter) != std::wstring::npos)
                continue;
            WORD glyph = 0;
            ::GetGlyphIndicesW(dc_, &letter, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS);
            if (glyph == 0xFFFF && Drawn(letter) == none)
                missing += letter;
        }
        ::SelectObject(dc_, before);
        return missing;
    }

private:
    static constexpr int kSide = 48;
    static constexpr wchar_t kNoLetter = L'\u0378';  // unassigned: no face has it

    std::vector<DWORD> Drawn(wchar_t letter)
    {
        RECT all{0, 0, kSide, kSide};
        ::FillRect(dc_, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::ExtTextOutW(dc_, 4, 4, 0, nullptr, &letter, 1, nullptr);
        ::GdiFlush();
        const auto* pixels = static_cast<const DWORD*>(bits_);
        return std::vector<DWORD>(pixels, pixels + kSide * kSide);
    }

    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    void* bits_ = nullptr;
};

// The standing schedule's window and its dialog, with an entry of each kind
// of row: one that skips (the Skip button's undo, the longer next text) and one
// that wakes; the operation, days and skip in the language's texts.
class ScheduleWindows {
public:
    ScheduleWindows(FakeWorld& world, HWND owner)
    {
        book_.rows = {Row(morvane::ScheduleEntry{.days = morvane::kMondayToFriday,
                                                 .time = {23, 45},
                                                 .operation = morvane::PowerOperation::Lock,
                                                 .skipped = morvane::CivilDate{2026, 12, 18}}),
                      Row(morvane::ScheduleEntry{.days = morvane::DayBit(3),
                                                 .time = {7, 0},
                                                 .operation = morvane::PowerOperation::CloseMonitor,
                                                 .wake = true})};
        window_ = std::make_unique<ScheduleWindow>(world.App(), world.Platform(), owner, book_, texts_);
    }
    ScheduleWindow& Window() const { return *window_; }
    ScheduleEntryDialog& Dialog() const { return window_->EntryDialog(); }
    // The texts said while running from the file, then the file on both windows.
    void Translate(const std::wstring& file)
    {
        texts_.Reset();
        for (const auto& [key, value] : Keys(file))
            texts_.Take(key, value);
        TranslateForm(*window_, file);
        TranslateForm(Dialog(), file);
        window_->Get<ui::ListView>(L"LVEntries").SetSelected(0);
        window_->Refresh();
        Dialog().Show(book_.rows[0].entry, {{L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"}, 1}, nullptr);
    }

private:
    static ScheduleBook::Row Row(const morvane::ScheduleEntry& entry)
    {
        const morvane::DateTime next = At(2026, 12, 21, 23, 45, 0);
        return {entry, morvane::NextOccurrence{{2026, 12, 21}, next}};
    }
    FakeScheduleBook book_;
    morvane::TextCatalogue texts_;
    std::unique_ptr<ScheduleWindow> window_;
};

// Their captions that the program sets, not the language file's keys: the
// days the locale names, the operations and Skip as the texts said while
// running name them.
const std::set<std::wstring> kScheduleSetByProgram = {
    L"FSchedule.BSkip",        L"FScheduleEntry.ChkDay1",       L"FScheduleEntry.ChkDay2",
    L"FScheduleEntry.ChkDay3", L"FScheduleEntry.ChkDay4",       L"FScheduleEntry.ChkDay5",
    L"FScheduleEntry.ChkDay6", L"FScheduleEntry.ChkDay7",       L"FScheduleEntry.RShutdown",
    L"FScheduleEntry.RReboot", L"FScheduleEntry.RLogoff",       L"FScheduleEntry.Rhibernation",
    L"FScheduleEntry.RLock",   L"FScheduleEntry.RCloseMonitor", L"FScheduleEntry.RSleep"};

}  // namespace

TEST_F(MainWindowTest, EveryShippedLanguageFileFitsTheWindows)
{
    AboutWindow about(world.App(), world.Platform(), form->Handle());
    WarningWindow warn(world.App(), world.Platform(), form->Handle());
    ScheduleWindows schedule(world, form->Handle());
    const std::map<std::wstring, ui::Form*> forms = {{L"Fmain", form.get()},
                                                     {L"FAbout", &about},
                                                     {L"FWarn", &warn},
                                                     {L"FSchedule", &schedule.Window()},
                                                     {L"FScheduleEntry", &schedule.Dialog()}};
    // The About window's name and addresses are not texts to translate, nor is
    // the warning's caption (the program's name) or its message (the program's own).
    // The event note says a text of the program's own, as the warning does.
    std::set<std::wstring> untranslated = {L"FAbout.LName", L"FAbout.Lurl",     L"FAbout.Lemail",   L"FWarn",
                                           L"FWarn.LWarn",  L"FWarn.LWarnMore", L"Fmain.LEventNote"};
    untranslated.insert(kScheduleSetByProgram.begin(), kScheduleSetByProgram.end());
    MakeEveryWindow(*form);

    for (const wchar_t* language : kLanguages) {
        SCOPED_TRACE(std::string(language, language + wcslen(language)));
        const std::wstring file = ShippedLanguageFolder() + language + L".ini";
        ASSERT_TRUE(std::filesystem::is_regular_file(file));
        EXPECT_EQ(ReadBytes(file).substr(0, 2), "\xFF\xFE");
        const auto keys = Keys(file);
        ASSERT_FALSE(keys.empty());

        for (const auto& [key, value] : keys) {
            SCOPED_TRACE(std::string(key.begin(), key.end()));
            EXPECT_FALSE(value.empty());
            // A text said while running: the catalogue takes it, its places whole.
            if (key.starts_with(morvane::TextCatalogue::kKeyPrefix)) {
                EXPECT_TRUE(morvane::TextCatalogue().Take(key, value));
                continue;
            }
            const size_t first = key.find(L'.');
            const size_t last = key.rfind(L'.');
            const auto owner = forms.find(key.substr(0, first));
            ASSERT_NE(owner, forms.end());
            const std::wstring property = key.substr(last + 1);
            if (first == last) {
                EXPECT_EQ(property, L"Caption");
                continue;
            }
            const ui::Component* component = owner->second->Find(key.substr(first + 1, last - first - 1));
            ASSERT_NE(component, nullptr);
            EXPECT_TRUE(component->HasProperty(property));
        }

        for (const auto& [formName, window] : forms) {
            if (!untranslated.count(formName)) {
                EXPECT_TRUE(keys.count(formName + L".Caption"));
            }
            for (const auto& component : window->Components()) {
                const std::wstring name = formName + L"." + component->Name();
                if (IsTranslatable(*component) && !untranslated.count(name)) {
                    EXPECT_TRUE(keys.count(name + L".Caption")) << std::string(name.begin(), name.end());
                }
            }
        }

        const std::pair<const wchar_t*, const wchar_t*> items[] = {
            {L"NEnglish", L"English"},  {L"NDeutsch", L"German"},   {L"NFrench", L"French"},
            {L"NSpanish", L"Spanish"},  {L"NItalian", L"Italian"},  {L"NJapanese", L"Japanese"},
            {L"NNEnglish", L"English"}, {L"NNGerman", L"German"},   {L"NNFrench", L"French"},
            {L"NNSpanish", L"Spanish"}, {L"NNItalian", L"Italian"}, {L"NNJapanese", L"Japanese"}};
        for (const auto& [item, name] : items) {
            const auto value = keys.find(std::wstring(L"Fmain.") + item + L".Caption");
            ASSERT_NE(value, keys.end());
            EXPECT_EQ(morvane::LanguageNameFromCaption(value->second), name);
        }

        TranslateForm(*form, file);
        TranslateForm(about, file);
        TranslateForm(warn, file);
        schedule.Translate(file);
        EXPECT_EQ(form->Caption(), L"Morvane");
        EXPECT_EQ(warn.Caption(), L"Morvane");
        for (const int dpi : {96, 144}) {
            SCOPED_TRACE(dpi);
            for (const auto& [formName, window] : forms) {
                SCOPED_TRACE(std::string(formName.begin(), formName.end()));
                MoveToDpi(*window, dpi);
                ExpectTextsFit(*window);
            }
            // Each event with its own fields and their words.
            ChooseMode(morvane::ScheduleMode::Event);
            for (int kind = 0; kind < morvane::kEventKindCount; ++kind) {
                SCOPED_TRACE(kind);
                Choose(L"CBEvent", kind);
                ExpectTextsFit(*form);
            }
            ChooseMode(std::nullopt);
        }
        for (const auto& [formName, window] : forms)
            MoveToDpi(*window, 96);
    }
}

// Each control draws every shipped language with real letters: the captions
// and items it shows, in its own font. The date picker and its calendar show
// the system's dates, which follow the language the window is in: they must
// draw the language's letters, which the fields' items stand for.
TEST_F(MainWindowTest, EveryShippedLanguageDrawsItsLettersInEveryControl)
{
    AboutWindow about(world.App(), world.Platform(), form->Handle());
    WarningWindow warn(world.App(), world.Platform(), form->Handle());
    ScheduleWindows schedule(world, form->Handle());
    const std::vector<ui::Form*> windows = {form.get(), &about, &warn, &schedule.Window(), &schedule.Dialog()};
    MakeEveryWindow(*form);
    GlyphCheck check;
    for (const wchar_t* language : kLanguages) {
        SCOPED_TRACE(std::string(language, language + wcslen(language)));
        const std::wstring file = ShippedLanguageFolder() + language + L".ini";
        std::wstring fieldTexts;
        schedule.Translate(file);
        for (ui::Form* window : windows) {
            TranslateForm(*window, file);
            for (const auto& component : window->Components())
                if (const auto* box = dynamic_cast<const ui::ComboBox*>(component.get()))
                    for (int i = 0; i < box->ItemCount(); ++i)
                        fieldTexts += box->Item(i);
        }
        for (ui::Form* window : windows) {
            for (const auto& component : window->Components()) {
                const auto* control = dynamic_cast<const ui::Control*>(component.get());
                if (!control || !control->Handle())
                    continue;
                SCOPED_TRACE(std::string(component->Name().begin(), component->Name().end()));
                const HWND handle = control->Handle();
                switch (component->GetKind()) {
                case ui::Kind::Label:
                case ui::Kind::RadioButton:
                case ui::Kind::CheckBox:
                case ui::Kind::Button:
                case ui::Kind::StatusBar: {
                    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(handle)) + 1, L'\0');
                    text.resize(
                        static_cast<size_t>(::GetWindowTextW(handle, text.data(), static_cast<int>(text.size()))));
                    // A label with no text yet (the warning's message) will show
                    // one in the window's language: it must draw the window's captions.
                    if (text.empty())
                        for (const auto& other : window->Components())
                            text += other->GetProperty(L"Caption").value_or(L"");
                    EXPECT_EQ(Narrow(check.Missing(FontOf(handle), text)), "");
                    break;
                }
                case ui::Kind::ComboBox: {
                    const auto& box = static_cast<const ui::ComboBox&>(*control);
                    std::wstring texts = box.Text();
                    for (int i = 0; i < box.ItemCount(); ++i)
                        texts += box.Item(i);
                    EXPECT_EQ(Narrow(check.Missing(FontOf(handle), texts)), "");
                    break;
                }
                case ui::Kind::ListView: {
                    // Its headers and rows, in the list's font; the header draws in it too.
                    const auto& list = static_cast<const ui::ListView&>(*control);
                    std::wstring texts;
                    for (int column = 0; column < list.ColumnCount(); ++column) {
                        texts += list.ColumnText(column);
                        for (int row = 0; row < list.RowCount(); ++row)
                            texts += list.Cell(row, column);
                    }
                    EXPECT_EQ(Narrow(check.Missing(FontOf(handle), texts)), "");
                    break;
                }
                case ui::Kind::DatePicker: {
                    EXPECT_EQ(Narrow(check.Missing(FontOf(handle), fieldTexts)), "") << "in the field";
                    auto calendar = reinterpret_cast<HFONT>(::SendMessageW(handle, DTM_GETMCFONT, 0, 0));
                    if (!calendar)
                        calendar = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
                    EXPECT_EQ(Narrow(check.Missing(calendar, fieldTexts)), "") << "in the calendar";
                    break;
                }
                default:
                    break;
                }
            }
        }
    }
}
