#pragma once

#include "dispatchobject.h"

#include <string>

// A PowerPoint Shape reached through its IDispatch.
class ComShape
{
public:
    explicit ComShape(DispatchObject shape);

    // Shape.Select Replace:=replace.
    void select(int replace);
    // Shape.AlternativeText = text.
    void setAlternativeText(const std::wstring& text);
    // Shape.TextFrame.TextRange.Font.Color.RGB = rgb (0x00BBGGRR).
    void setTextColor(int rgb);

private:
    DispatchObject m_shape;
};
