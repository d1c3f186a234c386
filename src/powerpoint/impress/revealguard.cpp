#include "revealguard.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::unique_ptr<RevealGuard> RevealGuard::start(const QString& program,
                                                const QString& pipeName,
                                                const QString& name)
{
    if (program.isEmpty() || !QFileInfo(program).isExecutable())
        return nullptr;
    // A socket, not a pipe: a guard gone early must not end this program
    // with SIGPIPE when it is told that the window is shown.
    int ends[2] = { -1, -1 };
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return nullptr;
    const QByteArray path = QFile::encodeName(program);
    const QByteArray pipe = pipeName.toUtf8();
    const QByteArray named = name.toUtf8();
    char* const arguments[] = { const_cast<char*>(path.constData()),
                                const_cast<char*>(pipe.constData()),
                                const_cast<char*>(named.constData()),
                                nullptr };
    // Its standard input is its end of the socket; its output goes nowhere.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t launcher = 0;
    const int failed =
      posix_spawn(&launcher, path.constData(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    // The guard leaves its first process at once and lives on as no child
    // of ours; that first one is collected here.
    int status = 0;
    if (failed != 0 || ::waitpid(launcher, &status, 0) != launcher || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        ::close(ends[0]);
        return nullptr;
    }
    return std::unique_ptr<RevealGuard>(new RevealGuard(ends[0]));
}

RevealGuard::~RevealGuard()
{
    ::close(m_socket);
}

void RevealGuard::shown()
{
    const size_t length = std::strlen(RevealGuardShown);
    // A guard that is gone has nothing left to show.
    [[maybe_unused]] const ssize_t sent = ::send(m_socket, RevealGuardShown, length, MSG_NOSIGNAL);
}
