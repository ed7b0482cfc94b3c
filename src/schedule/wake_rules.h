#pragma once
// What a resume from sleep or hibernation means for a task armed to wake the
// computer: whether its second counts as slept through, and whether the
// system must be kept awake until it fires.

#include <optional>

namespace morvane {

struct ResumeDecision {
    // The resume came in the task's second or its catch-up, woken for it: the
    // sleep before does not count and the task fires now. Without this, a
    // second slept through is not fired late. (A resume before the second
    // needs nothing: the tick before the second forgets the sleep.)
    bool fireDespiteSleep = false;
    // Keep the system awake (its execution state) from now until the task
    // fires or is stopped or moved, then let go: after an unattended wake
    // Windows lets it fall asleep again within about two minutes, maybe
    // before the task's second.
    bool holdAwake = false;
};

// How long before the task's second a resume still counts as its wake: the
// system may wake a little early, and falls asleep again after about this
// long unattended.
constexpr double kWakeLeadMs = 120000;

// A resume at resumedAtUtc, for a task whose second starts at
// targetSecondUtc (milliseconds on the UTC time line, nullopt without a
// target) and which asked to wake the computer (wakeArmed). A resume is taken
// as the task's own wake when it comes from kWakeLeadMs before the second to
// catchUpMs after its start; a resume before that is the user's and changes
// nothing, one after it missed the second.
ResumeDecision DecideOnResume(bool wakeArmed, std::optional<double> targetSecondUtc, double resumedAtUtc,
                              double catchUpMs);

}  // namespace morvane
