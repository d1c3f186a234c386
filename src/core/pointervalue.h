#pragma once

// The main window's pointer values. Busy (the hourglass) is also the window's
// busy flag: while it is set, hovering, removing and moving entries do nothing.
enum PointerValue : int
{
    DefaultPointer = 0,
    BusyPointer = 11,
    HandPointer = 99,
};
