#pragma once
// A view of a file mapping, unmapped when its owner goes: a view left mapped
// keeps the mapping, and what it says, alive for as long as the process runs.

#include <windows.h>

#include "win32/handles.h"

namespace ui {

struct MappedViewTraits {
    using Handle = void*;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::UnmapViewOfFile(h); }
};

using UniqueView = Unique<MappedViewTraits>;

}  // namespace ui
