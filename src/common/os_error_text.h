#pragma once
// The text shown for a failed operating-system call.

#include <string>

namespace morvane {

// "System Error.  Code: 5.\r\nAccess is denied." from the code and the system's
// description of it, or the generic text when no code was set.
std::wstring OsErrorText(unsigned long code, std::wstring description);

}  // namespace morvane
