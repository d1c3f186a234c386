#pragma once

#include <QtGlobal>
#include <unistd.h>

// Runs the rest of a scope as an ordinary user (nobody) when the tests run as
// root, who reads every folder, so a permission is never denied to it; back
// to root when the scope ends. As an ordinary user it changes nothing.
class Unprivileged
{
public:
    Unprivileged()
    {
        if (::geteuid() == 0)
            m_switched = ::seteuid(65534) == 0;
    }
    ~Unprivileged()
    {
        if (m_switched && ::seteuid(0) != 0)
            qFatal("cannot return to the test's own user");
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    // True when the scope runs without root's rights.
    static bool active() { return ::geteuid() != 0; }

private:
    bool m_switched = false;
};
