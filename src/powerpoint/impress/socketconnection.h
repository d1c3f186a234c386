#pragma once

#include <com/sun/star/connection/XConnection.hpp>

#include <QString>

// A UNO connection over a connected stream socket that the caller checked, so
// the bridge talks through exactly that socket. Takes the descriptor over.
css::uno::Reference<css::connection::XConnection> makeSocketConnection(int fd,
                                                                       const QString& description);
