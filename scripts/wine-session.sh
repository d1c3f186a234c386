# Sourced: a throw-away Wine prefix on a private Xvfb display, ended with the
# script that sources it.
#   wine_session_start <name>   makes $work (with $work/prefix), starts Xvfb,
#                               exports the Wine settings and DISPLAY, sets up
#                               the prefix and keeps one wineserver for it
# On exit only our own wineserver (and what runs under it) and our Xvfb are
# ended, and $work is removed.

wine_session_cleanup() {
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    WINEPREFIX="$prefix" wineserver -w 2>/dev/null || true
    if [ -n "${xvfb_pid:-}" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}

wine_session_start() {
    work="$(mktemp -d "${TMPDIR:-/tmp}/varnello-$1.XXXXXX")"
    prefix="$work/prefix"
    mkdir -p "$prefix" "$work/tmp"
    xvfb_pid=""
    trap wine_session_cleanup EXIT

    # A display of our own; Xvfb picks a free number and tells it.
    local display_fd display_number
    exec {display_fd}<> <(:)
    Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    read -r -t 20 display_number <&"$display_fd" || {
        echo "Xvfb did not start" >&2
        exit 1
    }

    # Wine keeps its server socket folder under TMPDIR: a private one goes
    # with the prefix. No Mono or Gecko prompts, no desktop menu entries.
    export TMPDIR="$work/tmp" WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" DISPLAY=":$display_number"
    unset WAYLAND_DISPLAY
    # The prefix, then one wineserver for the whole run: a program started
    # while the prefix's services shut down after the one before it cannot
    # start COM's service.
    wineboot -i >/dev/null 2>&1
    wineserver -w
    wineserver -p
}
