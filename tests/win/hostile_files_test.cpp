// Close to three hundred broken, odd and hostile settings and language files,
// generated from a fixed seed and read in pairs by a real main window: none may
// crash or hang it, fill a field with an endless text, select two choices of one
// group, change while the window lives, or lose what the window showed when the
// window goes.

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "file_helpers.h"
#include "settings/settings_file.h"
#include "win32/ini_file.h"
#include "window_fixture.h"

namespace {

using morvane::PowerOperation;
using morvane::ScheduleMode;

// Changing the seed changes every random case. It is printed with each failure, so that a failing
// case can be built again.
constexpr std::uint32_t kSeed = 20261215;
// The settings reader's buffer holds this many characters and its terminator.
constexpr size_t kLongestText = 2047;
// Far beyond the reader's limit: a value of 100000 characters must come back cut to 2047, and the
// lines after it must still be found.
constexpr size_t kHugeLine = 100000;

// In the order of PowerOperation.
constexpr const wchar_t* kOperationRadios[] = {L"RShutdown", L"RReboot",       L"RLogoff", L"Rhibernation",
                                               L"RLock",     L"RCloseMonitor", L"RSleep"};

// ------------------------------------------------------------ the generator

using Lines = std::vector<std::string>;

// How a list of lines becomes bytes. The last two are not text to every
// system's reader, so a value written in them may come back as the default.
enum class Dress { Ansi, Utf8Bom, Utf16Bom, Utf16BomOddLength, Utf16NoBom, Utf16BigEndian };
// This list and kDressNames share one index, so a new dress goes into both at the same place.
constexpr Dress kDresses[] = {Dress::Ansi,       Dress::Utf8Bom,       Dress::Utf16Bom, Dress::Utf16BomOddLength,
                              Dress::Utf16NoBom, Dress::Utf16BigEndian};
constexpr const char* kDressNames[] = {"ANSI",           "UTF-8 BOM",     "UTF-16 BOM",
                                       "UTF-16 BOM odd", "UTF-16 no BOM", "UTF-16BE BOM"};
constexpr const char* kLineEnds[] = {"\r\n", "\n", "\r"};
constexpr const char* kLineEndNames[] = {"CRLF", "LF", "CR"};

// The dresses whose known contents must be read exactly. For the other two, the defaults are
// accepted as well.
bool Readable(Dress dress) { return dress != Dress::Utf16NoBom && dress != Dress::Utf16BigEndian; }

// Widens each byte to a 16-bit unit whose high byte is zero: 'A' becomes 41 00, or 00 41 in
// big-endian order. The bytes are taken as unsigned, so \xE4 becomes U+00E4.
std::string Utf16(const std::string& text, bool bigEndian)
{
    std::string bytes;
    for (unsigned char ch : text) {
        bytes.push_back(static_cast<char>(bigEndian ? 0 : ch));
        bytes.push_back(static_cast<char>(bigEndian ? ch : 0));
    }
    return bytes;
}

std::string Encode(const Lines& lines, const std::string& lineEnd, Dress dress)
{
    std::string text;
    // The last line gets its line end too. The strings carry their lengths, so NULs inside a line
    // survive.
    for (const auto& line : lines)
        text += line + lineEnd;
    switch (dress) {
    case Dress::Ansi:
        return text;
    case Dress::Utf8Bom:
        return "\xEF\xBB\xBF" + text;
    case Dress::Utf16Bom:
        return "\xFF\xFE" + Utf16(text, false);
    case Dress::Utf16BomOddLength:
        // One stray byte after the whole 16-bit units makes the length odd, leaving half a
        // character at the end.
        return "\xFF\xFE" + Utf16(text, false) + "\x37";
    case Dress::Utf16NoBom:
        return Utf16(text, false);
    case Dress::Utf16BigEndian:
        return "\xFE\xFF" + Utf16(text, true);
    }
    return text;
}

// One start of the window: the settings file, and German.ini beside the
// executable, which the settings name when they are readable enough.
struct Case {
    std::string name;
    std::string settings;
    std::string language;
    // For the shapes whose outcome is known: the fields the window must show,
    // and whether the default fields are also right (a dress that is not text).
    std::optional<Settings> expected;
    std::optional<std::wstring> startCaption;
    bool defaultsAllowed = false;
};

// Builds the corpus from one random engine. A case depends on all the draws before it, so adding
// or moving a draw anywhere changes the cases that follow.
class Generator {
public:
    explicit Generator(std::uint32_t seed) : rng_(seed) {}

    std::vector<Case> Corpus()
    {
        // 13 settings bodies and 5 language bodies in 5 dresses each make 65 and 25 known cases;
        // with 50 random ones there are 140, or 280 files.
        std::vector<Case> corpus;
        KnownSettings(corpus);
        KnownLanguage(corpus);
        std::vector<Lines> settingsBodies;
        // The bodies to be damaged name German too, so that many damaged settings still lead to
        // the hostile language file.
        for (const auto& body : kSettingsBodies)
            settingsBodies.push_back(NamingGerman(body.lines));
        for (int i = 0; i < 50; ++i) {
            const std::string name = "random " + std::to_string(i);
            switch (i % 3) {
            case 0:
                // A braced list is evaluated from left to right, so the settings take their draws
                // before the language file does.
                corpus.push_back({name + ", settings soup", Soup(SettingsLine()), HostileLanguage()});
                break;
            case 1:
                corpus.push_back({name + ", settings binary", Binary(), HostileLanguage()});
                break;
            default:
                corpus.push_back({name + ", settings damaged", Damaged(settingsBodies), HostileLanguage()});
                break;
            }
        }
        return corpus;
    }

private:
    // A file's lines with the outcome they must have: edit is applied to default Settings, so a
    // field it leaves alone is expected at its default.
    struct KnownBody {
        Lines lines;
        std::function<void(Settings&)> edit;  // the defaults changed to what the lines hold
    };
    // The reading rules in examples: the first of two equal keys or sections wins, lines outside
    // [set] don't count, and a number that doesn't fit, such as Unit=99999999999, leaves the
    // default. Hour=-1 is kept, because the hour is text.
    inline static const std::vector<KnownBody> kSettingsBodies = {
        {{"[set]", "Hour=7", "Minute=30"},
         [](Settings& s) {
             s.hour = L"7";
             s.minute = L"30";
         }},
        {{"[SET]", "hOUR=7", "timecount=1", "lOcK=1"},
         [](Settings& s) {
             // Section and key names match in any mix of upper and lower case.
             s.hour = L"7";
             s.mode = ScheduleMode::Countdown;
             s.operation = PowerOperation::Lock;
         }},
        {{"[set]", "Hour=7", "Hour=8"}, [](Settings& s) { s.hour = L"7"; }},
        {{"[set]", "Hour=7", "[set]", "Hour=8"}, [](Settings& s) { s.hour = L"7"; }},
        {{"[other]", "Hour=9", "[set]", "Minute=7"}, [](Settings& s) { s.minute = L"7"; }},
        {{"Hour=9", "Timing=0", "ShutDown=0"}, [](Settings&) {}},
        {{std::string(kHugeLine, 'x'), "[set]", "Hour=7"}, [](Settings& s) { s.hour = L"7"; }},
        {{"[set]", "Count=" + std::string(kHugeLine, '5'), "Minute=3"},
         [](Settings& s) {
             // 100000 fives are cut to 2047, and Minute on the next line is still read.
             s.count = std::wstring(kLongestText, L'5');
             s.minute = L"3";
         }},
        {{"[set]", "Unit=99999999999", "Hour=-1"}, [](Settings& s) { s.hour = L"-1"; }},
        {{"[set]", "Timing=0x", "TimeCount=0", "ShutDown=0", "Hibernation=1"},
         [](Settings& s) { s.operation = PowerOperation::Hibernation; }},
        {{"[set]", "Unit=-1", "ShowHint=0", "Count=  12  "},
         [](Settings& s) {
             // A unit of -1 is kept, being the index of a list with nothing selected. Blanks
             // around a value are dropped.
             s.unit = -1;
             s.showHint = false;
             s.count = L"12";
         }},
        {{"[set]", std::string("Hour=7\0junk", 11), std::string("Min\0ute=5", 9), "Unit=$3"},
         [](Settings& s) {
             // The explicit lengths keep the NULs in the strings. The hour ends at its NUL, the
             // broken key doesn't count as Minute, and $3 is read as the number 3.
             s.hour = L"7";
             s.unit = 3;
         }},
        {{"[set]", "Hour=\"\"7\"\"", "Minute=' 5 '"},
         [](Settings& s) {
             // One outer pair of quotes is taken off, single or double: ""7"" leaves "7" with its
             // inner quotes, and the blanks inside ' 5 ' stay.
             s.hour = L"\"7\"";
             s.minute = L" 5 ";
         }},
    };
    // Only captions: a language file that also wrote the fields would hide
    // what the settings put there.
    inline static const std::vector<Lines> kCaptionBodies = {
        {"[Language]", "Fmain.BStart.Caption=Los"},
        {"[LANGUAGE]", "fmain.bstart.CAPTION=Los", "Fmain.BStart.Caption=Nein"},
        {std::string(kHugeLine, '='), "[Language]", "Fmain.BStart.Caption=Los",
         "Fmain.BStop.Caption=" + std::string(kHugeLine, 'y')},
        {"Fmain.BStart.Caption=Nein", "[Other]", "Fmain.BStart.Caption=Nein"},
    };

    // The lines with "Language=German" in their first [set] section.
    static Lines NamingGerman(Lines lines)
    {
        // Lines without a [set] section come back unchanged, so such a file names no language.
        for (auto line = lines.begin(); line != lines.end(); ++line) {
            if (_stricmp(line->c_str(), "[set]") == 0) {
                // The insertion invalidates the iterators, so the loop must end right after it.
                lines.insert(line + 1, "Language=German");
                break;
            }
        }
        return lines;
    }

    // Each body in every readable dress and one that is not text, the line ends
    // taking turns.
    template <typename Add>
    static void Dressed(size_t bodyCount, const Add& add)
    {
        for (size_t b = 0; b < bodyCount; ++b) {
            for (size_t d = 0; d < std::size(kDresses); ++d) {
                // Of the two dresses that are not text, an even body gets the one without a mark
                // (index 4) and an odd body the big-endian one (index 5).
                if (!Readable(kDresses[d]) && d % 2 != b % 2)
                    continue;
                // Body 0 goes through CRLF, LF, CR, CRLF, LF; body 1 starts at LF. Every body thus
                // meets all three line ends.
                const size_t e = (b + d) % std::size(kLineEnds);
                add(b, kDresses[d], kLineEnds[e],
                    "body " + std::to_string(b) + ", " + kDressNames[d] + ", " + kLineEndNames[e]);
            }
        }
    }

    void KnownSettings(std::vector<Case>& corpus)
    {
        Dressed(kSettingsBodies.size(), [&](size_t b, Dress dress, const char* lineEnd, const std::string& name) {
            // The language file is hostile here too, but it is made from keys for captions, hints
            // and status text, so it should not disturb the expected fields.
            Case c{"settings " + name, Encode(NamingGerman(kSettingsBodies[b].lines), lineEnd, dress),
                   HostileLanguage()};
            c.expected = Settings{};
            kSettingsBodies[b].edit(*c.expected);
            // In a dress that is not text the whole file may go unread, leaving the defaults.
            c.defaultsAllowed = !Readable(dress);
            corpus.push_back(std::move(c));
        });
    }

    void KnownLanguage(std::vector<Case>& corpus)
    {
        std::vector<Lines> bodies = kCaptionBodies;
        // The fifth body does write a field. It is added here and not to kCaptionBodies, so that
        // it meets only settings that leave the hour at its default.
        bodies.push_back(
            {"[Language]", "Fmain.BStart.Caption=Los", "Fmain.CBHour.Text=" + std::string(kHugeLine, '9')});
        Dressed(bodies.size(), [&](size_t b, Dress dress, const char* lineEnd, const std::string& name) {
            // The settings are short and plain, so that what the window shows depends on the
            // language file alone.
            Case c{"language " + name, "[set]\nLanguage=German\n", Encode(bodies[b], lineEnd, dress)};
            c.startCaption = b == 3 ? L"Start" : L"Los";  // no [Language] section there
            c.defaultsAllowed = !Readable(dress);
            // The text from the language file goes through the same limit: 100000 nines become
            // 2047, and the other fields keep their defaults.
            if (b == 4) {
                c.expected = Settings{};
                c.expected->hour = std::wstring(kLongestText, L'9');
            }
            corpus.push_back(std::move(c));
        });
    }

    std::string HostileLanguage()
    {
        switch (Below(3)) {
        case 0:
            return Soup(LanguageLine());
        case 1:
            return Binary();
        default:
            return Damaged(kCaptionBodies);
        }
    }

    // The distribution includes both its ends, hence n - 1. For n of 0 there is nothing to choose
    // from, and 0 comes back without a draw.
    size_t Below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    // True once in n draws on average; OneIn(1) is always true.
    bool OneIn(size_t n) { return Below(n) == 0; }
    template <typename T, size_t N>
    const T& Pick(const T (&items)[N])
    {
        return items[Below(N)];
    }
    char RandomByte() { return static_cast<char>(Below(256)); }

    std::string RandomCase(std::string text)
    {
        // Each character gets its own toss, so "set" may become "sEt" or stay as it is.
        for (char& ch : text)
            if (OneIn(2))
                ch = static_cast<char>(std::isupper(static_cast<unsigned char>(ch)) ? std::tolower(ch)
                                                                                    : std::toupper(ch));
        return text;
    }

    std::string HostileValue()
    {
        static const char* const kValues[] = {"",
                                              "0",
                                              "1",
                                              "7",
                                              "-1",
                                              "99999999999",
                                              "0x",
                                              "0x7",
                                              "$",
                                              "$6",
                                              "x1F",
                                              "-2147483648",
                                              "2147483648",
                                              "4294967297",
                                              " 7 ",
                                              "\"7\"",
                                              "\"",
                                              "'7'",
                                              "7 ; note",
                                              "=",
                                              "==7",
                                              "1e3",
                                              "+-1",
                                              "\x01\x02",
                                              "\xFF\xFE",
                                              "\xC3\xA4\xC3\xB6",
                                              "\x80\x81\x8D"};
        // Three of the eight draws make a value up; the other five take one from the list.
        switch (Below(8)) {
        case 0:
            // One repeated character, in a third of the draws 100000 times and otherwise fewer
            // than 5000, so lengths fall on both sides of the reader's limit.
            return std::string(OneIn(3) ? kHugeLine : Below(5000), Pick({'9', 'a', ' ', '"', '\xE4'}));
        case 1:
            // The length of 2 keeps the NUL, so digits follow it inside the same value.
            return std::string("7\0", 2) + std::to_string(Below(100));
        case 2:
            // From -100 to 99. The cast comes before the subtraction, which would wrap around in
            // the unsigned type.
            return std::to_string(static_cast<int>(Below(200)) - 100);
        default:
            return Pick(kValues);
        }
    }

    std::string Junk(size_t length)
    {
        std::string junk;
        for (size_t i = 0; i < length; ++i)
            junk.push_back(RandomByte());
        return junk;
    }

    std::string Section(const char* name)
    {
        // Two draws in six give the proper section, in random case. The others leave it open,
        // empty, padded with blanks or under another name.
        switch (Below(6)) {
        case 0:
            return "[" + std::string(name);  // never closed
        case 1:
            return "[]";
        case 2:
            return " [ " + RandomCase(name) + " ] ";
        case 3:
            return "[other]";
        default:
            return "[" + RandomCase(name) + "]";
        }
    }

    std::function<std::string()> SettingsLine()
    {
        // The returned function draws from this generator at each call, so it must not outlive it.
        return [this] {
            static const char* const kKeys[] = {"Hour",      "Minute",       "Count",    "Unit",     "Timing",
                                                "TimeCount", "ShutDown",     "ReBoot",   "LogOff",   "Hibernation",
                                                "Lock",      "CloseMonitor", "ShowHint", "Language", "Sleep",
                                                "Repeat",    "Wake"};
            // The checks run in order: a sixth of the lines are sections, a quarter of the rest
            // name a language, and what remains is a key with a hostile value.
            if (OneIn(6))
                return Section("set");
            if (OneIn(4)) {
                // Mostly the file beside the executable; also device names and
                // a name longer than any path (no device that could be hardware).
                static const std::string kNames[] = {"German", "German", "German", "CON",
                                                     "NUL",    "CONIN$", ".",      std::string(300, 'G')};
                return RandomCase("Language") + "=" + Pick(kNames);
            }
            return RandomCase(Pick(kKeys)) + "=" + HostileValue();
        };
    }

    std::function<std::string()> LanguageLine()
    {
        return [this] {
            static const char* const kKeys[] = {"Fmain.Caption",
                                                "Fmain.BStart.Caption",
                                                "Fmain.BStop.Caption",
                                                "Fmain.Ltime.Caption",
                                                "Fmain.TntStatusBar1.SimpleText",
                                                "Fmain.TrayIcon1.Hint",
                                                "Fmain.NExit.Caption",
                                                "Fmain.NExit.Hint",
                                                "Fmain.NNGerman.Caption",
                                                "Fmain.LHour.Caption",
                                                "Fmain.RShutdown.Caption",
                                                "FAbout.Caption"};
            if (OneIn(6))
                return Section("Language");
            // None of these keys sets the text of an entry field, so what the settings put there
            // stays visible.
            return RandomCase(Pick(kKeys)) + "=" + HostileValue();
        };
    }

    // Lines of keys, sections and junk, with mixed line ends, in one of the dresses.
    std::string Soup(const std::function<std::string()>& keyLine)
    {
        std::string text;
        const size_t count = 1 + Below(40);
        for (size_t i = 0; i < count; ++i) {
            // In ten draws, one gives up to 79 random bytes, one a comment or a huge line, and
            // eight a line from keyLine.
            switch (Below(10)) {
            case 0:
                text += Junk(Below(80));
                break;
            case 1:
                text += OneIn(4) ? std::string(kHugeLine, 'q') : "; comment";
                break;
            default:
                text += keyLine();
                break;
            }
            // One line in ten gets no end and runs into the next.
            text += OneIn(10) ? "" : Pick(kLineEnds);
        }
        // A fifth becomes UTF-16 with a mark, half of these with an odd byte at the end, and a
        // fifth UTF-16 without a mark. The rest keep their bytes as they are.
        switch (Below(5)) {
        case 0:
            return "\xFF\xFE" + Utf16(text, false) + (OneIn(2) ? "\x01" : "");
        case 1:
            return Utf16(text, false);
        default:
            return text;
        }
    }

    std::string Binary()
    {
        static const char* const kStarts[] = {
            "", "", "\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF", "[set]\r\n", "[Language]\r\n"};
        static const size_t kLengths[] = {0, 1, 2, 3, 64, 4096, 65536};
        // The limit is drawn first and then a length from 0 up to it, so tiny files turn up often
        // beside large ones.
        return Pick(kStarts) + Junk(Below(Pick(kLengths) + 1));
    }

    // A readable file cut short, or with bytes overwritten or NULs put in.
    std::string Damaged(const std::vector<Lines>& bodies)
    {
        std::string bytes = Encode(bodies[Below(bodies.size())], Pick(kLineEnds), Pick(kDresses));
        if (bytes.empty())
            return bytes;
        if (OneIn(2)) {
            // Below stays under the size, so at least one byte is lost, and perhaps all of them.
            bytes.resize(Below(bytes.size()));
        } else {
            // One to eight places, which may coincide; half of the new bytes are NULs on average.
            const size_t count = 1 + Below(8);
            for (size_t i = 0; i < count; ++i)
                bytes[Below(bytes.size())] = OneIn(2) ? '\0' : RandomByte();
        }
        return bytes;
    }

    std::mt19937 rng_;
};

// ------------------------------------------------------------ the guard

// Names the case that hangs or crashes the process, which the run alone would
// not: a hang only meets the run's time-out, and a crash under Wine waits in
// its debugger.
class CaseGuard {
public:
    explicit CaseGuard(std::chrono::seconds limit) : thread_([this, limit] { Watch(limit); })
    {
        // Set before the filter is installed, because Crashed reaches the guard through it.
        active_ = this;
        previous_ = ::SetUnhandledExceptionFilter(&Crashed);
    }
    ~CaseGuard()
    {
        ::SetUnhandledExceptionFilter(previous_);
        active_ = nullptr;
        {
            // Under the lock, so that the change can't fall between the watcher's check and its
            // wait, where the notification would be lost.
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        // The watcher uses the mutex and the condition until it ends, so it must have ended before
        // they are destroyed.
        thread_.join();
    }
    // Called at the start of every case. The new beat wakes the watcher, which then counts the
    // full limit again for this case.
    void Enter(const std::string& what)
    {
        const std::lock_guard lock(mutex_);
        what_ = what;
        ++beat_;
        wake_.notify_one();
    }

private:
    void Watch(std::chrono::seconds limit)
    {
        std::unique_lock lock(mutex_);
        while (!done_) {
            const unsigned beat = beat_;
            // The wait gives up the lock while it sleeps. It returns false when the limit has
            // passed with the beat unchanged: if beat 5 is still beat 5 after 20 seconds, the case
            // hangs.
            if (!wake_.wait_for(lock, limit, [&] { return done_ || beat_ != beat; }))
                End("hangs");
        }
    }
    static LONG WINAPI Crashed(EXCEPTION_POINTERS* info)
    {
        // The filter runs in the thread that crashed, while the watcher is still alive; the lock
        // keeps the two from reporting at once.
        const std::lock_guard lock(active_->mutex_);
        char how[64];
        std::snprintf(how, sizeof how, "crashes (exception 0x%lx)", info->ExceptionRecord->ExceptionCode);
        // End doesn't return, so the filter needs no result and the exception goes no further.
        active_->End(how);
    }
    [[noreturn]] void End(const char* how)
    {
        std::fprintf(stderr, "The case %s %s (seed %u)\n", what_.c_str(), how, kSeed);
        std::fflush(stderr);
        // Leaves without running destructors, which could not join a thread that hangs. Streams
        // are not sure to be flushed this way, hence the fflush above.
        std::_Exit(3);
    }

    inline static CaseGuard* active_ = nullptr;
    LPTOP_LEVEL_EXCEPTION_FILTER previous_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string what_ = "before the first case";
    unsigned beat_ = 0;
    bool done_ = false;
    // Declared last: members are built in this order, and the thread starts using the ones above
    // as soon as it is built.
    std::thread thread_;
};

// ------------------------------------------------------------ the test

class HostileFilesTest : public MainWindowTest {
protected:
    std::wstring SettingsPath() const { return world.shell.root + L"\\AppData\\morvane\\set.ini"; }
    std::wstring LanguagePath() const { return world.shell.root + L"\\Program\\German.ini"; }

    // Wine keeps each profile it has parsed and knows a rewritten file only by
    // its write time, which the coarse file-system clock can repeat between two
    // quick rewrites: each case's files get a write time of their own.
    void Write(const std::wstring& path, const std::string& bytes, unsigned serial)
    {
        WriteBytes(path, bytes);
        // Opened after the bytes are written, since writing sets a time of its own that would
        // replace this one.
        const HANDLE file = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          0, nullptr);
        ULARGE_INTEGER time;
        // File times count in steps of 100 nanoseconds, so ten million of them set consecutive
        // cases one second apart.
        time.QuadPart = 126000000000000000ull + serial * 10000000ull;
        const FILETIME written{time.LowPart, time.HighPart};
        ::SetFileTime(file, nullptr, nullptr, &written);
        ::CloseHandle(file);
    }

    // The fields as the window shows them, in the shape the settings file keeps.
    Settings Shown() const
    {
        Settings shown;
        shown.hour = Get<ui::ComboBox>(L"CBHour").Text();
        shown.minute = Get<ui::ComboBox>(L"CBMinute").Text();
        shown.count = Get<ui::ComboBox>(L"CBCount").Text();
        shown.unit = Get<ui::ComboBox>(L"CBUnit").ItemIndex();
        shown.mode = Selected(L"Rtimecount") ? ScheduleMode::Countdown
                     : Selected(L"Rtiming")  ? ScheduleMode::Timing
                                             : ScheduleMode::None;
        // Settings may come with an operation by default; it is cleared so that a window with no
        // radio selected is shown as having none.
        shown.operation.reset();
        // The radios and kAllPowerOperations must be in the same order, as the index is all that
        // links them.
        for (size_t i = 0; i < std::size(kOperationRadios); ++i)
            if (Selected(kOperationRadios[i]))
                shown.operation = morvane::kAllPowerOperations[i];
        shown.showHint = Marked(L"NShowHint");
        return shown;
    }

    static std::wstring Describe(const Settings& s)
    {
        // Texts above 40 characters are shown by their first 20 and their length: 2047 nines
        // become twenty nines and "...(2047)". Comparing descriptions therefore compares long
        // texts by just these two.
        const auto shortened = [](const std::wstring& text) {
            return text.size() <= 40 ? text : text.substr(0, 20) + L"...(" + std::to_wstring(text.size()) + L")";
        };
        return L"Hour=" + shortened(s.hour) + L" Minute=" + shortened(s.minute) + L" Count=" + shortened(s.count) +
               L" Unit=" + std::to_wstring(s.unit) + L" Mode=" + std::to_wstring(static_cast<int>(s.mode)) +
               L" Operation=" + (s.operation ? std::to_wstring(static_cast<int>(*s.operation)) : L"none") +
               L" ShowHint=" + std::to_wstring(s.showHint);
    }

    // What holds for any file at all.
    void CheckInvariants()
    {
        // A failed ASSERT leaves this function alone; the test's loop goes on to its own check for
        // failures.
        ASSERT_TRUE(::IsWindow(form->Handle()));
        for (const wchar_t* box : {L"CBHour", L"CBMinute", L"CBCount", L"CBUnit"})
            EXPECT_LE(Get<ui::ComboBox>(box).Text().size(), kLongestText) << box;
        EXPECT_LE(form->Caption().size(), kLongestText);
        EXPECT_LE(form->Find(L"BStart")->GetProperty(L"Caption")->size(), kLongestText);
        // The selections count as 0 or 1, so their sum allows one mode or none.
        EXPECT_LE(Selected(L"Rtiming") + Selected(L"Rtimecount"), 1);
        int operations = 0;
        for (const wchar_t* radio : kOperationRadios)
            operations += Selected(radio);
        EXPECT_LE(operations, 1);
        // The text after << is evaluated when the expectation fails, and then there is a first box
        // to quote.
        EXPECT_TRUE(world.dialogs.boxes.empty())
            << "a message: " << std::string(world.dialogs.boxes[0].text.begin(), world.dialogs.boxes[0].text.end());
    }

    void CheckKnown(const Case& c)
    {
        const std::wstring shown = Describe(Shown());
        if (c.expected) {
            const std::wstring expected = Describe(*c.expected);
            // The fields must be all as expected or all at their defaults. A mixture fails even in
            // a dress that is not text.
            if (c.defaultsAllowed && shown == Describe(Settings{}))
                return;
            EXPECT_EQ(shown, expected);
        }
        if (c.startCaption) {
            const std::wstring caption = *form->Find(L"BStart")->GetProperty(L"Caption");
            if (!(c.defaultsAllowed && caption == L"Start")) {
                EXPECT_EQ(caption, *c.startCaption);
            }
        }
    }
};

}  // namespace

TEST_F(HostileFilesTest, EveryFileLeavesAWorkingWindowAndStaysAsItWasUntilTheWindowGoes)
{
    const std::vector<Case> corpus = Generator(kSeed).Corpus();
    // The 20 seconds hold for each case, not for the whole run.
    CaseGuard guard(std::chrono::seconds(20));
    unsigned serial = 0;
    for (const Case& c : corpus) {
        SCOPED_TRACE(c.name + " (seed " + std::to_string(kSeed) + ")");
        guard.Enter(c.name);
        // The old window must go before the files are written: it saves its settings as it goes
        // and would overwrite the new ones.
        form.reset();
        world.dialogs.boxes.clear();
        ++serial;
        Write(SettingsPath(), c.settings, serial);
        Write(LanguagePath(), c.language, serial);
        // A section read at once answers as the system's reads of each key.
        const ui::IniFile file(SettingsPath());
        const ui::IniSection section(file, L"set");
        for (const wchar_t* key :
             {L"Hour", L"Minute", L"Unit", L"Count", L"Timing", L"TimeCount", L"ShutDown", L"LogOff", L"ReBoot",
              L"Hibernation", L"Lock", L"CloseMonitor", L"ShowHint", L"Warn", L"Language", L"hOUR"}) {
            // The odd default tells a missing key from an empty value. Both readers must give it
            // back for the same keys.
            EXPECT_EQ(section.ReadString(key, L"\x01"), file.ReadString(L"set", key, L"\x01"))
                << std::string(key, key + wcslen(key));
        }

        form = std::make_unique<MainWindow>(world.App(), world.Platform());
        // Whatever the start left in the message queue is handled before the window is judged.
        Pump();
        CheckInvariants();
        CheckKnown(c);
        // Compared inside EXPECT_TRUE, so that a failure doesn't print files of a hundred thousand
        // bytes.
        EXPECT_TRUE(ReadBytes(SettingsPath()) == c.settings) << "the settings file changed";
        EXPECT_TRUE(ReadBytes(LanguagePath()) == c.language) << "the language file changed";

        // The window writes the settings as it goes: what it showed must come back.
        const Settings shown = Shown();
        form.reset();
        EXPECT_TRUE(world.dialogs.boxes.empty()) << "the save failed";
        // Compares what both hold of the fields in Describe, so a text from the language file must
        // have been saved as well.
        EXPECT_EQ(Describe(ReadSettings(SettingsPath(), L"")), Describe(shown));
        // HasFailure also sees the failures inside CheckInvariants and CheckKnown, whose own
        // returns don't stop this loop.
        if (HasFailure())
            break;  // one case in full is clearer than the same fault hundreds of times
    }
}
