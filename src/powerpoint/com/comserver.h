#pragma once

#include "comapartment.h"
#include "comapplication.h"
#include "commessagefilter.h"

#include <string>

// The automation server registered under a ProgID ("PowerPoint.Application").
// Constructed once on the user-interface thread, which it joins to COM and
// gives a message filter for busy or silent servers, which gives a call up
// after callTimeLimitMs.
class ComServer
{
public:
    explicit ComServer(std::wstring progId,
                       DWORD callTimeLimitMs = ComMessageFilter::callTimeLimit);

    // CLSIDFromProgID + CoCreateInstance: PowerPoint starts if it must.
    ComApplication create() const;
    // GetActiveObject: the instance registered as running; throws when none.
    ComApplication attach() const;

    const std::wstring& progId() const { return m_progId; }

private:
    ComApartment m_apartment;
    ComMessageFilter m_filter;
    std::wstring m_progId;
};
