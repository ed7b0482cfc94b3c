/*
 * Finishes an error text for display; empty text stays empty.
 */
#include "common/app_error.h"

namespace morvane {

std::wstring WithFullStop(std::wstring text)
{
    if (!text.empty() && text.back() > L'.')
        text.push_back(L'.');
    return text;
}

}  // namespace morvane
