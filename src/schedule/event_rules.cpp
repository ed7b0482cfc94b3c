#include "schedule/event_rules.h"

#include <algorithm>
#include <cmath>

#include "common/int_text.h"
#include "schedule/remaining_text.h"

namespace morvane {

namespace {

// Milliseconds from an earlier tick to now, modulo 2^32, so that whole turns of
// the tick (49.7 days) cannot be seen. A tick up to a minute "after" now was
// read a moment after now was: no time has passed since it. Any other lies as
// far back as it reads: the last input of a machine left alone for weeks is
// old, not new.
std::uint32_t TicksSince(std::uint32_t earlier, std::uint32_t now)
{
    constexpr std::uint32_t kReadAfterMs = 60000;
    const auto ahead = static_cast<std::uint32_t>(earlier - now);
    return ahead <= kReadAfterMs ? 0 : static_cast<std::uint32_t>(now - earlier);
}

}  // namespace

std::optional<std::int64_t> EventLimitMs(std::wstring_view count, EventUnit unit)
{
    const auto value = ParseDigits(count);
    if (!value || *value < 1)
        return std::nullopt;
    const std::int64_t unitMs = unit == EventUnit::Hour ? 3600000 : 60000;
    const std::int64_t limit = *value * unitMs;
    if (limit > kLongestEventMs)
        return std::nullopt;
    return limit;
}

std::optional<int> PercentLevel(std::wstring_view percent)
{
    const auto value = ParseDigits(percent);
    if (!value || *value < 1 || *value > 99)
        return std::nullopt;
    return static_cast<int>(*value);
}

std::uint32_t IdleCount::InputTick(const IdleReading& reading) const
{
    return use_.onlyKeyboardMouse && reading.keyboardMouseTick ? *reading.keyboardMouseTick : reading.lastInputTick;
}

IdleDecision IdleCount::Look(const IdleReading& reading)
{
    // While the display is held the count stands at nothing; the first look
    // after it is let go starts it. Taking the last look that saw it held
    // instead would start it before the film ended, and fire early.
    const bool held = Held(reading);
    if (held || heldAtLastLook_)
        startTick_ = reading.nowTick;
    heldAtLastLook_ = held;
    const std::uint32_t sinceStart = TicksSince(startTick_, reading.nowTick);
    // Once the count from the start has passed the limit only an input can
    // hold the task back: the start is kept no older than that, so that it
    // never grows old enough to read as one in the future.
    if (sinceStart > limitMs_)
        startTick_ = reading.nowTick - limitMs_;
    IdleDecision decision;
    decision.idleMs = std::min(TicksSince(InputTick(reading), reading.nowTick), std::min(sinceStart, limitMs_));
    decision.fire = !held && decision.idleMs >= limitMs_;
    decision.remainingMs = decision.fire ? 0 : limitMs_ - decision.idleMs;
    decision.nextLookMs = held ? kHeldLookMs : decision.remainingMs;
    return decision;
}

bool IdleCount::UsedSince(const IdleReading& reading, std::uint32_t sinceTick) const
{
    return Held(reading) || TicksSince(InputTick(reading), reading.nowTick) < TicksSince(sinceTick, reading.nowTick);
}

QuietDecision QuietCount::Sample(const TrafficSample& sample)
{
    QuietDecision decision;
    if (!last_ || sample.momentMs < last_->momentMs || sample.totalBytes < last_->totalBytes) {
        quietSinceMs_ = sample.momentMs;
        last_ = sample;
    } else if (sample.momentMs > last_->momentMs) {
        const double rate = static_cast<double>(sample.totalBytes - last_->totalBytes) * 1000.0 /
                            static_cast<double>(sample.momentMs - last_->momentMs);
        decision.bytesPerSecond = rate;
        if (rate > quietBytesPerSecond_)
            quietSinceMs_ = sample.momentMs;
        last_ = sample;
    }
    // A second sample in the same millisecond is passed over: no rate comes of it.
    decision.quietMs = sample.momentMs - quietSinceMs_;
    decision.fire = decision.quietMs >= limitMs_;
    return decision;
}

std::optional<double> ProcessorUse(const ProcessorTimes& before, const ProcessorTimes& after)
{
    if (after.idle < before.idle || after.kernel < before.kernel || after.user < before.user)
        return std::nullopt;
    const std::uint64_t total = (after.kernel - before.kernel) + (after.user - before.user);
    const std::uint64_t idle = after.idle - before.idle;
    if (total == 0)
        return std::nullopt;
    // The idle time is part of the kernel's; a system that reports more idle
    // than kernel time between two readings was idle throughout.
    const std::uint64_t busy = idle >= total ? 0 : total - idle;
    return static_cast<double>(busy) * 100.0 / static_cast<double>(total);
}

std::optional<double> RateBetween(std::uint64_t before, std::uint64_t after, std::int64_t ms)
{
    if (after < before || ms <= 0)
        return std::nullopt;
    return static_cast<double>(after - before) * 1000.0 / static_cast<double>(ms);
}

std::optional<ProgramUse> ProgramUseBetween(const std::vector<ProcessUse>& before, const std::vector<ProcessUse>& after,
                                            std::int64_t ms)
{
    if (ms <= 0)
        return std::nullopt;
    std::uint64_t time = 0;
    std::uint64_t bytes = 0;
    for (const ProcessUse& now : after) {
        const auto then = std::find_if(before.begin(), before.end(),
                                       [&now](const ProcessUse& process) { return process.pid == now.pid; });
        const bool same = then != before.end() && then->processorTime <= now.processorTime &&
                          then->ioBytes <= now.ioBytes;
        time += same ? now.processorTime - then->processorTime : now.processorTime;
        bytes += same ? now.ioBytes - then->ioBytes : now.ioBytes;
    }
    // 100 ns units over milliseconds: 10 000 of them in each.
    return ProgramUse{static_cast<double>(time) / 100.0 / static_cast<double>(ms),
                      static_cast<double>(bytes) * 1000.0 / static_cast<double>(ms)};
}

SpanDecision QuietSpan::Interval(std::int64_t fromMs, std::int64_t toMs, std::optional<bool> quiet)
{
    if (!quiet || !*quiet || toMs < fromMs)
        since_.reset();
    else if (!since_)
        since_ = fromMs;
    SpanDecision decision;
    decision.quietMs = since_ ? toMs - *since_ : 0;
    decision.fire = since_ && decision.quietMs >= limitMs_;
    return decision;
}

void OnBatteryCount::Source(PowerSource source, std::int64_t nowMs)
{
    if (source != PowerSource::Battery)
        since_.reset();
    else if (!since_)
        since_ = nowMs;
}

void OnBatteryCount::Resumed(std::int64_t nowMs)
{
    if (since_)
        since_ = nowMs;
}

SpanDecision OnBatteryCount::Look(std::int64_t nowMs) const
{
    SpanDecision decision;
    decision.quietMs = since_ ? std::max<std::int64_t>(nowMs - *since_, 0) : 0;
    decision.fire = since_ && decision.quietMs >= limitMs_;
    return decision;
}

std::optional<std::int64_t> OnBatteryCount::RemainingMs(std::int64_t nowMs) const
{
    if (!since_)
        return std::nullopt;
    return std::max<std::int64_t>(limitMs_ - (nowMs - *since_), 0);
}

namespace {

// The upper-case form Windows compares file names in, for the scripts the
// program's languages are written in. Dotted and dotless i keep their own.
wchar_t FoldPathChar(wchar_t c)
{
    const auto u = static_cast<std::uint32_t>(c);
    if (c == L'/')
        return L'\\';
    // Greek runs on past omega to iota and upsilon with dialytika, which have
    // capitals too.
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7) || (u >= 0x3B1 && u <= 0x3CB && u != 0x3C2) ||
        (u >= 0x430 && u <= 0x44F))
        return static_cast<wchar_t>(u - 0x20);
    if (u == 0x3C2)  // final sigma
        return static_cast<wchar_t>(0x3A3);
    if (u == 0xFF)
        return static_cast<wchar_t>(0x178);
    if (u == 0x3AC)  // Greek letters with tonos
        return static_cast<wchar_t>(0x386);
    if (u >= 0x3AD && u <= 0x3AF)
        return static_cast<wchar_t>(u - 0x25);
    if (u == 0x3CC)
        return static_cast<wchar_t>(0x38C);
    if (u == 0x3CD || u == 0x3CE)
        return static_cast<wchar_t>(u - 0x3F);
    if (u >= 0x450 && u <= 0x45F)
        return static_cast<wchar_t>(u - 0x50);
    // Latin Extended-A: upper and lower case side by side, upper first, the
    // pairs starting on an even code point in two runs, on an odd one in two.
    const bool evenUpper = (u >= 0x100 && u <= 0x137 && u != 0x130 && u != 0x131) || (u >= 0x14A && u <= 0x177);
    const bool oddUpper = (u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E);
    if ((evenUpper && u % 2 == 1) || (oddUpper && u % 2 == 0))
        return static_cast<wchar_t>(u - 1);
    return c;
}

std::wstring SpanText(std::int64_t ms, const TextCatalogue& texts)
{
    ms = std::max<std::int64_t>(ms, 0);
    return MinuteSecondText(ms / 60000, ms / 1000 % 60, texts);
}

}  // namespace

bool SameProgramPath(std::wstring_view a, std::wstring_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](wchar_t x, wchar_t y) { return FoldPathChar(x) == FoldPathChar(y); });
}

std::vector<std::uint32_t> ProcessesOfProgram(const std::vector<ProcessEntry>& processes, std::wstring_view path,
                                              std::uint32_t session)
{
    std::vector<std::uint32_t> pids;
    if (path.empty())
        return pids;
    for (const ProcessEntry& process : processes)
        if (process.session == session && SameProgramPath(process.path, path))
            pids.push_back(process.pid);
    return pids;
}

std::optional<std::wstring> ProgramOfProcess(const std::vector<ProcessEntry>& processes, std::uint32_t pid,
                                             std::uint32_t session)
{
    const auto found = std::find_if(processes.begin(), processes.end(),
                                    [pid](const ProcessEntry& process) { return process.pid == pid; });
    if (found == processes.end() || found->session != session || found->path.empty())
        return std::nullopt;
    return found->path;
}

std::wstring ProgramFileName(std::wstring_view path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

std::wstring IdleStatusText(std::uint32_t remainingMs, const TextCatalogue& texts)
{
    return texts(Text::NoInputStatus, {{L"span", SpanText(remainingMs, texts)}});
}

std::wstring QuietStatusText(std::int64_t quietMs, std::int64_t limitMs, std::optional<double> bytesPerSecond,
                             const TextCatalogue& texts)
{
    const std::wstring span = SpanText(quietMs, texts);
    const std::wstring limit = limitMs % 60000 == 0
                                   ? texts(Text::WholeMinutes, {{L"minutes", std::to_wstring(limitMs / 60000)}})
                                   : SpanText(limitMs, texts);
    if (!bytesPerSecond)
        return texts(Text::QuietStatus, {{L"span", span}, {L"limit", limit}});
    {
        // Whole KB/s, cut rather than rounded: a rate just below the limit
        // never shows as the limit itself.
        const double kb = *bytesPerSecond / 1024.0;
        const std::int64_t whole = std::isfinite(kb) && kb > 0 ? static_cast<std::int64_t>(std::min(kb, 1e15)) : 0;
        return texts(Text::QuietStatusRate, {{L"span", span}, {L"limit", limit}, {L"rate", std::to_wstring(whole)}});
    }
}

std::wstring ClockSpanText(std::int64_t ms)
{
    const std::int64_t seconds = std::max<std::int64_t>(ms, 0) / 1000;
    const auto two = [](std::int64_t n) { return (n < 10 ? L"0" : L"") + std::to_wstring(n); };
    if (seconds >= 3600)
        return std::to_wstring(seconds / 3600) + L":" + two(seconds / 60 % 60) + L":" + two(seconds % 60);
    return std::to_wstring(seconds / 60) + L":" + two(seconds % 60);
}

namespace {

// Whole units, cut rather than rounded: a reading just below its level never
// shows as the level itself.
std::wstring WholeText(double value)
{
    return std::to_wstring(std::isfinite(value) && value > 0 ? static_cast<std::int64_t>(std::min(value, 1e15)) : 0);
}

std::wstring KbText(double bytesPerSecond) { return WholeText(bytesPerSecond / 1024.0); }

}  // namespace

std::wstring ProcessorStatusText(std::optional<double> percent, int below, std::int64_t quietMs, std::int64_t limitMs,
                                 const TextCatalogue& texts)
{
    const std::wstring level = std::to_wstring(below);
    const std::wstring span = ClockSpanText(quietMs);
    const std::wstring limit = ClockSpanText(limitMs);
    if (!percent)
        return texts(Text::ProcessorStatusUnread, {{L"below", level}, {L"span", span}, {L"limit", limit}});
    return texts(Text::ProcessorStatus,
                 {{L"percent", WholeText(*percent)}, {L"below", level}, {L"span", span}, {L"limit", limit}});
}

std::wstring DiskStatusText(std::optional<double> bytesPerSecond, double belowBytesPerSecond, std::int64_t quietMs,
                            std::int64_t limitMs, const TextCatalogue& texts)
{
    const std::wstring level = KbText(belowBytesPerSecond);
    const std::wstring span = ClockSpanText(quietMs);
    const std::wstring limit = ClockSpanText(limitMs);
    if (!bytesPerSecond)
        return texts(Text::DiskStatusUnread, {{L"below", level}, {L"span", span}, {L"limit", limit}});
    return texts(Text::DiskStatus,
                 {{L"rate", KbText(*bytesPerSecond)}, {L"below", level}, {L"span", span}, {L"limit", limit}});
}

std::wstring ProgramQuietStatusText(std::wstring_view path, std::optional<ProgramUse> use, std::int64_t quietMs,
                                    std::int64_t limitMs, const TextCatalogue& texts)
{
    const std::wstring program = ProgramFileName(path);
    const std::wstring level = WholeText(kProgramQuietPercent);
    const std::wstring levelRate = KbText(kProgramQuietBytesPerSecond);
    const std::wstring span = ClockSpanText(quietMs);
    const std::wstring limit = ClockSpanText(limitMs);
    if (!use)
        return texts(
            Text::ProgramQuietStatusUnread,
            {{L"program", program}, {L"below", level}, {L"belowRate", levelRate}, {L"span", span}, {L"limit", limit}});
    return texts(Text::ProgramQuietStatus, {{L"program", program},
                                            {L"percent", WholeText(use->processorPercent)},
                                            {L"rate", KbText(use->bytesPerSecond)},
                                            {L"below", level},
                                            {L"belowRate", levelRate},
                                            {L"span", span},
                                            {L"limit", limit}});
}

std::wstring BatteryStatusText(std::optional<int> charge, PowerSource source, int below, const TextCatalogue& texts)
{
    if (!charge)
        return texts(Text::BatteryStatusUnread, {{L"below", std::to_wstring(below)}});
    return texts(source == PowerSource::Mains ? Text::BatteryStatusMains : Text::BatteryStatus,
                 {{L"charge", std::to_wstring(*charge)}, {L"below", std::to_wstring(below)}});
}

std::wstring OnBatteryStatusText(PowerSource source, std::int64_t onBatteryMs, std::int64_t limitMs,
                                 const TextCatalogue& texts)
{
    if (source != PowerSource::Battery)
        return texts(Text::OnMainsStatus, {{L"limit", ClockSpanText(limitMs)}});
    return texts(Text::OnBatteryStatus, {{L"span", ClockSpanText(onBatteryMs)}, {L"limit", ClockSpanText(limitMs)}});
}

std::wstring ProgramStatusText(std::wstring_view path, const TextCatalogue& texts)
{
    return texts(Text::ProgramStatus, {{L"program", ProgramFileName(path)}});
}

std::wstring HoldReasonText(const EventRequest& event, const TextCatalogue& texts)
{
    switch (event.kind) {
    case EventKind::ProgramExits:
        return texts(Text::HoldProgram, {{L"program", ProgramFileName(event.programPath)}});
    case EventKind::ProgramQuiet:
        return texts(Text::HoldProgramQuiet, {{L"program", ProgramFileName(event.programPath)}});
    case EventKind::ProcessorQuiet:
        return texts(Text::HoldProcessor);
    case EventKind::DiskQuiet:
        return texts(Text::HoldDisk);
    case EventKind::BatteryBelow:
    case EventKind::OnBattery:
        return texts(Text::HoldBattery);
    case EventKind::NoInput:
    case EventKind::NetworkQuiet:
        break;
    }
    const bool hours = event.unit == EventUnit::Hour;
    // One of each: a translation has its own word for one and for many.
    static constexpr Text kTexts[2][2][2] = {
        {{Text::HoldNoInputMinutes, Text::HoldNoInputMinute}, {Text::HoldNoInputHours, Text::HoldNoInputHour}},
        {{Text::HoldQuietMinutes, Text::HoldQuietMinute}, {Text::HoldQuietHours, Text::HoldQuietHour}},
    };
    const Text text = kTexts[event.kind == EventKind::NoInput ? 0 : 1][hours ? 1 : 0][event.count == L"1" ? 1 : 0];
    return texts(text, {{L"count", event.count}});
}

}  // namespace morvane
