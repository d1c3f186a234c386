#pragma once

#include "core/pointervalue.h"

// The main window's pointer, as the commands that run long see it: they show
// BusyPointer for their duration, which is also the window's busy flag, and
// DefaultPointer when they end.
class WindowPointer
{
public:
    virtual ~WindowPointer() = default;
    // A PointerValue.
    virtual int pointer() const = 0;
    virtual void setPointer(int value) = 0;
};
