#pragma once

#include <QString>

// The socket files behind the office's named pipes live in a folder every user
// may write to (/tmp), under names anyone can work out. Another user can bind
// such a name first and pose as the office, so a pipe is used only when both
// its socket file and the process that listens on it belong to the current
// user.
namespace PipeSocket {

enum class Owner
{
    None,  // no file of that name
    Us,    // a socket of the current user
    Other, // anything else: another user's socket, or not a socket at all
};

// Who owns the socket file, without following a link.
Owner ownerOf(const QString& socketPath);

// A stream socket connected to the one listening at socketPath, or -1 when the
// file is not a socket of ours, nobody listens on it, or the listener runs as
// another user (its peer credentials). The caller closes the descriptor.
// `listener`, when given, receives the id of the process that listens.
int connectToOwn(const QString& socketPath, qint64* listener = nullptr);

// Removes a socket file of ours that nobody listens on any longer (the office
// was killed and could not remove it); true when it did.
bool removeIfStale(const QString& socketPath);

} // namespace PipeSocket
