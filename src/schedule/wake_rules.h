#pragma once
// What a resume from sleep or hibernation means for a task armed to wake the
// computer: whether its second counts as slept through, and whether the
// system must be kept awake until it fires.

#include <optional>

namespace morvane {

struct ResumeDecision {
    // The second began a little before the resume, and the computer woke for
    // it: waking from hibernation, or from sleep on many desktops, takes more
    // than a few seconds. The task fires now, however late; without this, a
    // second slept through is never fired late.
    bool fireDespiteSleep = false;
    // The second is still ahead: keep the system awake (its execution state)
    // from now until the task fires, or its second is no longer ahead within
    // the lead, then let go. After an unattended wake Windows lets it fall
    // asleep again within about two minutes, maybe before the task's second.
    bool holdAwake = false;
};

// How far from the task's second a resume still counts as its wake: the system
// may wake a little early, falls asleep again after about this long unattended,
// and takes up to about this long to come back from hibernation.
constexpr double kWakeLeadMs = 120000;

// A resume at resumedAtUtc, for a task whose second starts at
// targetSecondUtc (milliseconds on the UTC time line, nullopt without a
// target) and whose alarm was set to wake the computer (wakeArmed). A resume
// is taken as the task's own wake when it comes within kWakeLeadMs of the
// second, before or after its start; one before that is the user's and changes
// nothing, one after it missed the second.
ResumeDecision DecideOnResume(bool wakeArmed, std::optional<double> targetSecondUtc, double resumedAtUtc);

}  // namespace morvane
