#pragma once
// Shell links (.lnk files), written through the shell's own link object.

#include <string>

// Throws "File Ext Must Be: ′′LNK′′!" for a link path that does not end in
// ".lnk" (any letter case), and an error when the link object cannot be had or
// the file cannot be written.
void CreateShortcut(const std::wstring& target, const std::wstring& arguments, const std::wstring& linkPath,
                    const std::wstring& description);
