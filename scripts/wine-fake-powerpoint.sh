#!/usr/bin/env bash
# The test's fake PowerPoint (fakepowerpointserver.exe, built in the Windows
# tree) registered in a Wine prefix as
# "PowerPoint.Application", an out-of-process server COM starts on demand
# (LocalServer32), so the Windows program can be run against it under Wine.
# The server appends every call it gets to a log file, one per line (UTF-8,
# "\n" line ends), in the fake's form:
#   Application.Presentations
#   Presentations.add()
#   Application.Visible = -1
#   Application.ActivePresentation
#   Presentation.Slides
#   Slides.Add(Index:=1, Layout:=12)
#   ...
#
#   wine-fake-powerpoint.sh register <prefix> <server.exe> <log> [server option...]
#   wine-fake-powerpoint.sh unregister <prefix>
#   wine-fake-powerpoint.sh stop <prefix> <pid-file>
#
# Paths are the host's and become Windows paths here, server options' values
# too when they start with "/". Server options: --pid-file <file> (its process
# id, written at start), --busy <when>, --refuse <when>, --busy-for <ms>,
# --silent <when>, with <when> "start" or a member and the number of its call
# ("Shapes.AddPicture:2"); fakepowerpointserver.cpp says what each does. A
# silent server never ends by itself: "stop" ends it by the (Windows) process
# id in its pid file, as a user would in the Task Manager. Never use a prefix
# with a real PowerPoint. Sourced, it defines fake_powerpoint_register,
# fake_powerpoint_unregister and fake_powerpoint_stop (WINEPREFIX set by the
# caller) and runs nothing. Wine finds the prefix's
# wineserver under TMPDIR: call it with the TMPDIR the prefix runs with.
# Keep that wineserver running for the whole session ("wineserver -p" before
# the first Wine program, "wineserver -k" at the end, as
# scripts/test-windows.sh does): a program started while the prefix's
# services shut down after the one before it (reg, winepath) cannot start
# COM's service and hangs or fails to find the class.

# The class id fakepowerpointserver.exe registers (tests/powerpoint/com/fakeserverclass.h).
fake_powerpoint_class='{6B1C0D52-7E1A-4C3B-9D7E-0A5F4E3B2C12}'

# fake_powerpoint_register <server.exe> <log> [server option...]
fake_powerpoint_register() {
    local server="$1" log="$2"
    shift 2
    local command arg
    if [ ! -f "$server" ]; then
        echo "fake PowerPoint: no server at $server" >&2
        return 1
    fi
    command="\"$(winepath -w "$server")\" --log \"$(winepath -w "$log")\""
    for arg in "$@"; do
        case "$arg" in
            /*) arg="\"$(winepath -w "$arg")\"" ;;
        esac
        command+=" $arg"
    done
    # COM reads the command line into a buffer of MAX_PATH characters.
    if [ "${#command}" -gt 259 ]; then
        echo "fake PowerPoint: the command line is ${#command} characters, COM takes 259: $command" >&2
        return 1
    fi
    local existing
    existing="$(wine reg query 'HKCR\PowerPoint.Application\CLSID' /ve 2>/dev/null | tr -d '\r' |
        sed -n 's/.*REG_SZ *//p' || true)"
    if [ -n "$existing" ] && [ "${existing^^}" != "$fake_powerpoint_class" ]; then
        echo "fake PowerPoint: this prefix has another PowerPoint.Application; not replacing it" >&2
        return 1
    fi
    wine reg add 'HKCR\PowerPoint.Application\CLSID' /ve /d "$fake_powerpoint_class" /f >/dev/null
    wine reg add "HKCR\\CLSID\\$fake_powerpoint_class\\ProgID" /ve /d PowerPoint.Application /f >/dev/null
    wine reg add "HKCR\\CLSID\\$fake_powerpoint_class\\LocalServer32" /ve /d "$command" /f >/dev/null
}

fake_powerpoint_unregister() {
    wine reg delete 'HKCR\PowerPoint.Application' /f >/dev/null 2>&1 || true
    wine reg delete "HKCR\\CLSID\\$fake_powerpoint_class" /f >/dev/null 2>&1 || true
}

# fake_powerpoint_stop <pid-file>
fake_powerpoint_stop() {
    local pid
    pid="$(tr -dc '0-9' <"$1")"
    [ -n "$pid" ] && wine taskkill /f /pid "$pid" >/dev/null
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    usage="usage: $0 register <prefix> <server.exe> <log> [server option...] | unregister <prefix> | stop <prefix> <pid-file>"
    case "${1:-}" in
        register)
            [ "$#" -ge 4 ] || { echo "$usage" >&2; exit 2; }
            export WINEPREFIX="$2"
            shift 2
            fake_powerpoint_register "$@"
            ;;
        unregister)
            [ "$#" -eq 2 ] || { echo "$usage" >&2; exit 2; }
            export WINEPREFIX="$2"
            fake_powerpoint_unregister
            ;;
        stop)
            [ "$#" -eq 3 ] || { echo "$usage" >&2; exit 2; }
            export WINEPREFIX="$2"
            fake_powerpoint_stop "$3"
            ;;
        *)
            echo "$usage" >&2
            exit 2
            ;;
    esac
fi
