// A second start hands its arguments over and ends with the answer as its exit code.

#include "app/hand_over.h"

#include <string>
#include <string_view>

#include "app/single_instance.h"
#include "common/app_error.h"

HandOver::HandOver(ui::Reporter report, Steps steps) : report_(report), steps_(std::move(steps)) {}

LRESULT HandOver::Received(const COPYDATASTRUCT& data, bool ending) const
{
    if (data.dwData != SingleInstance::kHandOverTag || data.cbData % sizeof(wchar_t) != 0 || !data.lpData)
        return SingleInstance::kReplyIgnored;
    // Saving on the way out: the second start waits for this copy to go.
    if (ending)
        return SingleInstance::kReplyEnding;
    std::wstring_view text(static_cast<const wchar_t*>(data.lpData), data.cbData / sizeof(wchar_t));
    if (!text.empty() && text.back() == L'\0')
        text.remove_suffix(1);
    const auto arguments = SingleInstance::ArgumentsOf(text, ::GetTickCount64());
    if (!arguments)
        return SingleInstance::kReplyIgnored;
    // A plain second start asks for the window itself: shown and in front, even
    // after a start in the tray.
    if (arguments->empty()) {
        steps_.showWindow();
        return SingleInstance::kReplyDone;
    }
    const morvane::ParsedCommandLine parsed = morvane::ParseCommandLine(*arguments);
    if (!parsed.error.empty())
        return SingleInstance::kReplyIgnored;
    // Carried out before the answer, so that the answer is what came of it;
    // nothing on the way shows a box, which would hold the second start up.
    std::wstring refusal;
    try {
        refusal = steps_.request(parsed.command);
    } catch (const morvane::AppError& error) {
        refusal = report_.Wording(error);
    }
    const LRESULT reply = refusal.empty() ? SingleInstance::kReplyDone : SingleInstance::kReplyRefused;
    // The second start ends at once; the box below waits for the user.
    ::ReplyMessage(reply);
    if (!refusal.empty())
        report_.ShowError(refusal);
    return reply;
}
