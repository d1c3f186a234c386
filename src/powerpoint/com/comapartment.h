#pragma once

// Joins the calling thread to a single-threaded COM apartment for as long as
// it lives, so COM is set up once on the user-interface thread. A thread that
// is already in the multithreaded apartment stays there: COM works, and this
// object leaves its state alone.
class ComApartment
{
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool m_joined = false;
};
