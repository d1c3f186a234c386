#pragma once

#include <QString>

// A squatter: a socket listening at a path, bound by another user (nobody)
// and open to everyone. Root only; removed when it goes.
class ForeignSocket
{
public:
    enum class File
    {
        Theirs, // the file belongs to the other user, as they left it
        Ours,   // the file is handed to us, while the other user listens
    };

    explicit ForeignSocket(const QString& path, File file = File::Theirs);
    ~ForeignSocket();

    ForeignSocket(const ForeignSocket&) = delete;
    ForeignSocket& operator=(const ForeignSocket&) = delete;

    // False when not root, or when the socket could not be made.
    bool isValid() const { return m_fd >= 0; }
    // Accepts and counts the connections that reached the listener so far.
    int takeConnections();

private:
    QString m_path;
    int m_fd = -1;
};
