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

# shellcheck source=../../../scripts/wine-session.sh
source "$(dirname "$0")/../../../scripts/wine-session.sh"
wine_session_start e2e

# Windows-like sans fonts: Liberation Sans has Arial's metrics, and stands in
# for the dialog fonts of a Windows desktop.
fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp /usr/share/fonts/truetype/liberation/LiberationSans-*.ttf "$fonts/"
for face in Arial Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Segoe UI"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "Liberation Sans" /f >/dev/null 2>&1
done

unzip -q "$zip" -d "$work/app"
program="$(find "$work/app" -name varnello.exe | head -n 1)"
folder="$(dirname "$program")"
calls="$work/calls.txt"
# shellcheck source=../../../scripts/wine-fake-powerpoint.sh
source "$register"
fake_powerpoint_register "$server" "$calls" --check-files

# Through a file, not a pipe: a Wine service started by the call keeps its
# output open, and a pipe would never end.
driver() {
    local result=0
    wine "$driver" "$@" >"$work/driver.out" 2>&1 || result=$?
    tr -d '\r' <"$work/driver.out"
    return "$result"
}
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
load_samples=(400 231)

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
# "Load Sample/Example Files", and No to opening the samples' folder.
load_samples() {
    driver click "${load_samples[@]}"
    check "the question after loading the samples" \
        "Would you like this software to open the folder where these sample files are stored (so that you can view them before working with them)?" \
        "$(box_text)"
    driver escape
}
box_text() { # the box's text: between the second and third rules of its copy
    driver box 120 | awk '/^-+$/ { rule++; next } rule == 2'
}

windows_path() { winepath -w "$1" 2>/dev/null | tr -d '\r'; }
samples=()
while IFS= read -r file; do
    samples+=("$(windows_path "$file")")
done < <(find "$folder/Samples" -type f | sort)

# The calls Varnello makes for pictures placed <per slide> to a slide, in the
# fake's log form: the application shown, then for each new slide the slide
# added at the front and selected, and each picture added to the selection's
# slide at its own size, cascading on a slide, and selected.
expected_calls() { # <per slide> <Windows paths...>
    local per_slide="$1" index=0 file
    shift
    printf '%s\n' "Application.Presentations" "Presentations.add()" "Application.Visible = -1"
    for file in "$@"; do
        local place=$((index % per_slide))
        if [ "$place" -eq 0 ]; then
            printf '%s\n' "Application.ActivePresentation" "Presentation.Slides" \
                "Slides.Add(Index:=1, Layout:=12)" "Slide.Select()"
        fi
        printf '%s\n' "Application.ActiveWindow" "DocumentWindow.Selection" "Selection.SlideRange" \
            "SlideRange.Shapes" \
            "Shapes.AddPicture(FileName:=\"$file\", LinkToFile:=0, SaveWithDocument:=-1, Left:=$((place * 20))!, Top:=$((place * 10))!, Width:=-1!, Height:=-1!)"
        # A file that is not there: AddPicture fails, and nothing is selected.
        # Alt text is on at the first start: the samples carry no description
        # of their own, so each gets its file name.
        if [ "$file" != "${gone:-}" ]; then
            printf '%s\n' "Shape.Select(Replace:=-1)" "Shape.AlternativeText = \"${file##*\\}\""
        fi
        index=$((index + 1))
    done
}
run_and_check() { # <name> <per slide> <pictures...>: the calls of the run just made
    local name="$1" per_slide="$2"
    shift 2
    check "$name: the calls" "$(expected_calls "$per_slide" "$@")" "$(tr -d '\r' <"$calls")"
}

echo "== End to end: 1 picture per slide, the ${#samples[@]} samples"
start_program
load_samples
driver click "${option2[@]}"
driver click "${start[@]}"
check "one per slide: the last box" "Done." "$(box_text)"
driver enter
# The window as the run left it (the list, the option chosen).
sleep 2
import -window root "$screenshot"
end_program
run_and_check "one per slide" 1 "${samples[@]}"

echo "== End to end: X = 3"
start_program
load_samples
driver click "${option3[@]}"
driver click "${start[@]}"
driver answer 3
check "X = 3: the last box" "Done." "$(box_text)"
driver enter
end_program
run_and_check "X = 3" 3 "${samples[@]}"

echo "== End to end: a picture gone before the run"
start_program
load_samples
missing="$(find "$folder/Samples" -type f | sort | sed -n 3p)"
mv "$missing" "$work/"
driver click "${option2[@]}"
driver click "${start[@]}"
report="$(box_text)"
case "$report" in
    *"The specified file wasn't found."*) echo "ok   the missing picture is reported: $report" ;;
    *)
        echo "FAIL no report of the missing picture: $report"
        failures=$((failures + 1))
        ;;
esac
driver enter
check "missing picture: the last box" "Done." "$(box_text)"
driver enter
end_program
mv "$work/$(basename "$missing")" "$folder/Samples/"
gone="${samples[2]}" run_and_check "missing picture" 1 "${samples[@]}"

echo "== The settings in Wine's registry"
wine reg query 'HKCU\Software\VB and VBA Program Settings\Kelmaro\Varnello' /s >"$work/settings.txt" 2>&1 || true
settings="$(tr -d '\r' <"$work/settings.txt")"
echo "$settings"
case "$settings" in
    *Snapshot*REG_SZ*) echo "ok   the sample snapshot is stored" ;;
    *)
        echo "FAIL no sample snapshot in the registry"
        failures=$((failures + 1))
        ;;
esac
if printf '%s' "$settings" | grep -q 'Samples'; then
    echo "FAIL the snapshot is stored in the clear"
    failures=$((failures + 1))
fi

fake_powerpoint_unregister
echo "End to end: $failures failed"
exit "$failures"
