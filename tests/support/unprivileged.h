#pragma once

#include <QtGlobal>
#include <unistd.h>

// Runs the rest of a scope as an ordinary user (nobody, 65534) when the tests
// run as root, who may read and write everything, so that permission checks
// can fail. Not root: nothing changes, the test's own user is ordinary.
class Unprivileged
{
public:
    static constexpr uid_t User = 65534;

    Unprivileged()
    {
        if (::geteuid() != 0 || ::setegid(User) != 0)
            return;
        m_switched = ::seteuid(User) == 0;
        if (!m_switched && ::setegid(0) != 0)
            qFatal("cannot return to the test's own group");
    }
    ~Unprivileged()
    {
        if (m_switched && (::seteuid(0) != 0 || ::setegid(0) != 0))
            qFatal("cannot return to the test's own user");
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    // False when the tests run as root and could not give it up.
    bool isOrdinary() const { return m_switched || ::geteuid() != 0; }
    // True when the scope runs without root's rights.
    static bool active() { return ::geteuid() != 0; }

private:
    bool m_switched = false;
};
