#pragma once

#include "automation.h"

// A backend kept in a module of its own (a shared library beside the program)
// exports one function under this name: it makes the module's automation
// server, which the caller owns, or gives null.
extern "C"
{
    using MakeServerFunction = Automation::Server* (*)();
}
inline constexpr char MakeServerSymbol[] = "varnello_make_server";
