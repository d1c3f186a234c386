#pragma once

#include <guiddef.h>

// The class id of the fake PowerPoint in a process of its own
// (fakepowerpointserver.exe); ours, nothing else uses it.
// scripts/wine-fake-powerpoint.sh registers the same id.
inline const CLSID fakeServerClassId = { 0x6b1c0d52,
                                         0x7e1a,
                                         0x4c3b,
                                         { 0x9d, 0x7e, 0x0a, 0x5f, 0x4e, 0x3b, 0x2c, 0x12 } };
inline const wchar_t fakeServerClassText[] = L"{6B1C0D52-7E1A-4C3B-9D7E-0A5F4E3B2C12}";
