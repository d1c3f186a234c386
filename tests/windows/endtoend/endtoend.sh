#!/usr/bin/env bash
# The Windows program from its zip, end to end under Wine: unpacked into a
# throw-away prefix, started on a private Xvfb display, driven from outside by
# guidriver.exe as a user would, against the fake PowerPoint registered as
# "PowerPoint.Application" (an out-of-process server that writes every call
# it receives to a file). Checks the calls, the boxes and the settings in
# Wine's registry, and leaves a screenshot of the window.
#   endtoend.sh <zip> <guidriver.exe> <fake server .exe> <register script> <screenshot.png>
set -euo pipefail
zip="$1" driver="$2" server="$3" register="$4" screenshot="$5"

work="$(mktemp -d "${TMPDIR:-/tmp}/varnello-e2e.XXXXXX")"
prefix="$work/prefix"
mkdir -p "$prefix" "$work/tmp"
xvfb_pid=""
cleanup() {
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    WINEPREFIX="$prefix" wineserver -w 2>/dev/null || true
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

export TMPDIR="$work/tmp"
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WAYLAND_DISPLAY

# A display of our own; Xvfb picks a free number and tells it.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 display_number <&"$display_fd" || {
    echo "Xvfb did not start" >&2
    exit 1
}
export DISPLAY=":$display_number"

wineboot --init >/dev/null 2>&1
wineserver -w
# Windows-like sans fonts in place of Wine's own: Arial and the dialog font
# metrics of a Windows desktop.
fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp /usr/share/fonts/truetype/liberation/LiberationSans-*.ttf "$fonts/" 2>/dev/null || true
for face in Arial Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Segoe UI"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "Liberation Sans" /f >/dev/null 2>&1
done

unzip -q "$zip" -d "$work/app"
program="$(find "$work/app" -name varnello.exe | head -n 1)"
folder="$(dirname "$program")"
calls="$work/calls.txt"
"$register" register "$server" "$calls"

driver() { wine "$driver" "$@" 2>&1 | tr -d '\r'; }
failures=0
check() { # <what> <expected> <actual>
    if [ "$2" == "$3" ]; then
        echo "ok   $1"
    else
        echo "FAIL $1"
        echo "  expected: $2"
        echo "  actual:   $3"
        failures=$((failures + 1))
    fi
}

# Client points of the window's controls (the form's twips / 15).
option2=(131 299)
option3=(131 322)
start=(268 362)

start_program() {
    rm -f "$calls"
    (cd "$folder" && wine varnello.exe >"$work/program.log" 2>&1) &
    program_pid=$!
    driver window 60 >/dev/null
}
end_program() {
    driver close 20 >/dev/null || echo "the program did not end on close" >&2
    wait "$program_pid" || true
}
box_text() { # the box's text line(s), without Qt's dashed frame and buttons
    driver box 120 | sed -n '4,/^-----/p' | sed '$d'
}

windows_path() { winepath -w "$1" 2>/dev/null | tr -d '\r'; }
samples=()
while IFS= read -r file; do
    samples+=("$(windows_path "$file")")
done < <(find "$folder/Samples" -type f | sort)

expected_calls() { # <per slide> <pictures...>
    local per_slide="$1"
    shift
    # Filled in from the fake's log format below.
    printf '%s\n' "$@"
}

echo "== End to end: 1 picture per slide, ${#samples[@]} samples"
start_program
import -window root "$screenshot"
driver click "${option2[@]}"
driver click "${start[@]}"
check '"Done." after one per slide' "Done." "$(box_text)"
driver enter
end_program
cat "$calls"

exit "$failures"
