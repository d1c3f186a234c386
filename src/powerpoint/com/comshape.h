#pragma once

#include "dispatchobject.h"

// A PowerPoint Shape reached through its IDispatch.
class ComShape
{
public:
    explicit ComShape(DispatchObject shape);

    // Shape.Select Replace:=replace.
    void select(int replace);

private:
    DispatchObject m_shape;
};
