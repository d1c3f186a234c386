#pragma once

#include "comapartment.h"
#include "comapplication.h"

#include <string>

// The automation server registered under a ProgID ("PowerPoint.Application").
// Constructed once on the user-interface thread, which it joins to COM.
class ComServer
{
public:
    explicit ComServer(std::wstring progId);

    // CLSIDFromProgID + CoCreateInstance: PowerPoint starts if it must.
    ComApplication create() const;
    // GetActiveObject: the instance registered as running; throws when none.
    ComApplication attach() const;

    const std::wstring& progId() const { return m_progId; }

private:
    ComApartment m_apartment;
    std::wstring m_progId;
};
