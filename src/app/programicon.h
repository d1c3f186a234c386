#pragma once

#include <QIcon>

// The program's icon for its windows: the 64 x 64 picture compiled into the
// program as raw pixels. Decoding a picture file would first ask every image
// plugin of the system whether it reads the format, which costs the start-up
// more than all the rest of the icon; the menu entry and the desktop take the
// large icons from the icon theme.
QIcon ProgramIcon();
