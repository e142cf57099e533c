#!/usr/bin/env bash
# Uses the real program in a virtual X server as a person would: clicks at the
# controls' places, types a password, pastes a text of many scripts through the
# clipboard, encrypts, copies, decrypts with a wrong password and dismisses the
# warning, decrypts, undoes and redoes, saves and opens, and compares what comes
# back on the clipboard with what went in, byte for byte; encrypts a large text
# with its progress shown and cancels its Dencrypt with Escape; then types,
# closes the window and answers its question.
# Usage: real_window_test.sh PROGRAM REQUEST_CLOSE LARGE_LINES
# (REQUEST_CLOSE: the program that asks a window to close, built from request_close.cpp;
# LARGE_LINES: how many lines the large text has)
# Exits 77 (skipped) only when Xvfb, xdotool, xclip or that program is missing.
set -euo pipefail
program=$(realpath "$1")

for tool in Xvfb xdotool xclip; do
    command -v "$tool" >/dev/null || {
        echo "$tool is missing: run scripts/install-deps.sh"
        exit 77
    }
done
[ -n "${2:-}" ] && [ -x "$2" ] || {
    echo "the program that closes windows was not built (Xlib is missing): run scripts/install-deps.sh"
    exit 77
}
request_close=$(realpath "$2")
readonly large_lines=${3:-2000000}

# A window of this size, in which the controls' places are computed below.
readonly width=640 height=720
readonly password='Zebra-42 stripes'
readonly file_name=e2e-notes

work=$(mktemp -d)
shot=${TMPDIR:-/tmp}/real_window_test-failure-$$.png
xvfb_pid="" program_pid="" xclip_pid=""
cleanup()
{
    for pid in $xclip_pid $program_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

step() { echo "--- $*"; }

fail()
{
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null &&
        import -window root "$shot" 2>/dev/null; then
        echo "screenshot of the screen: $shot" >&2
    fi
    if [ -s "$work/program.log" ]; then
        echo "the program's output:" >&2
        tail -n 20 "$work/program.log" >&2
    fi
    exit 1
}

# Shows the first difference of two files, as bytes.
show_difference()
{
    cmp "$1" "$2" >&2 || true
    echo "expected:" >&2
    od -An -c "$1" | head -n 8 >&2
    echo "got:" >&2
    od -An -c "$2" | head -n 8 >&2
}

# Everything the program reads and writes stays in the scratch folder.
export HOME=$work/home
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
saved_file=$XDG_DATA_HOME/quantum-encryption/$file_name.txt

# --- The X server, on a display it picks itself, so that tests can run side by side.
step "starting Xvfb"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp \
    3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; fail "Xvfb ended early"; }
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start within 10 s"
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
echo "display $DISPLAY"

# --- The program, unscaled, so that one pixel of the layout is one pixel on the screen.
step "starting $program"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI
# The cipher's plain instructions on one thread, and the progress shown after
# 0.2 s in place of 0.5: the large text's commands then outlast the delay by
# far on a machine of any number of cores, while the small ones end before it
# and show no dialog.
QUANTUM_INSTRUCTIONS=scalar QUANTUM_THREADS=1 QUANTUM_PROGRESS_DELAY_MS=200 \
    QT_QPA_PLATFORM=xcb QT_ENABLE_HIGHDPI_SCALING=0 \
    "$program" >"$work/program.log" 2>&1 &
program_pid=$!
window=""
for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended early"
    sleep 0.1
done
[ -n "$window" ] || fail "the window did not appear within 30 s"

# A crash must leave no core file with the password in it.
core_limit=$(awk '/^Max core file size/ { print $5, $6 }' "/proc/$program_pid/limits")
[ "$core_limit" = "0 0" ] || fail "core files are allowed: the limit is '$core_limit', not '0 0'"

timeout 10 xdotool windowsize --sync "$window" "$width" "$height" ||
    fail "the window could not be resized to ${width}x${height}"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
[ "$geometry" = "${width}x${height}" ] || fail "the window is $geometry, not ${width}x${height}"
timeout 10 xdotool windowfocus --sync "$window" || fail "the window took no focus"
sleep 0.5 # the layout follows the resize

# --- The controls' places, computed as the window lays them out for its size: three
# columns in the ratio 1 : 1.618 : 1 (widths sideWidth, middleWidth, sideWidth), the editing buttons
# a third of the width each (buttonWidth), the text area below. Each point is inside the
# part of the control that shows.
declare -A at_x at_y
while read -r control x y; do
    at_x[$control]=$x
    at_y[$control]=$y
done < <(awk -v W="$width" -v H="$height" 'BEGIN {
    ax = W / 3.618; bx = ax * 1.618; cx = W / 3
    sideWidth = int(ax - 5); middleWidth = int(bx - 10); buttonWidth = int(cx - 5)
    middle = sideWidth + 10                   # the middle column, at Y 3
    right = sideWidth + 15 + middleWidth            # the right column, at Y 3
    # Encrypt and Dencrypt reach 7 above their rounded frames, which show their lower 18.
    printf "Encrypt %d %d\n", middle + 3 + 5 + (middleWidth - 20) / 2, 3 + 3 + 9
    printf "Password %d %d\n", middle + 5 + 15 + (middleWidth - 37) / 2, 3 + 41 + 3 + 15
    printf "Dencrypt %d %d\n", middle + 5 + 5 + (middleWidth - 20) / 2, 3 + 80 + 9
    printf "Open %d %d\n", right + 5 + (sideWidth - 10) / 2, 3 + 5 + 17
    # Save, made later, covers the lowest 3 pixels of the file name box.
    printf "FileName %d %d\n", right + 5 + (sideWidth - 10) / 2, 3 + 45 + 16
    printf "Save %d %d\n", right + 5 + (sideWidth - 10) / 2, 3 + 77 + 17
    printf "Copy %d %d\n", 5 + buttonWidth / 2, 157 + 15
    printf "Clear %d %d\n", buttonWidth + 10 + buttonWidth / 2, 157 + 15
    printf "Paste %d %d\n", 2 * buttonWidth + 15 + buttonWidth / 2, 157 + 15
    printf "Text %d %d\n", 70 + (W - 75) / 2, 190 + (H - 200) / 2
}')
[ "${#at_x[@]}" = 10 ] || fail "the controls' places were not computed"

click()
{
    local control=$1
    timeout 10 xdotool mousemove --window "$window" --sync "${at_x[$control]}" "${at_y[$control]}" \
        click 1 || fail "could not click $control at ${at_x[$control]},${at_y[$control]}"
    sleep 0.3
}

keys()
{
    timeout 10 xdotool key --clearmodifiers "$@" || fail "could not press $*"
    sleep 0.3
}

# Serves a file's text as the clipboard's UTF-8 text until another client takes it.
offer_clipboard()
{
    [ -z "$xclip_pid" ] || kill "$xclip_pid" 2>/dev/null || true
    xclip -quiet -selection clipboard -t UTF8_STRING -i "$1" >/dev/null 2>&1 &
    xclip_pid=$!
    wait_for_clipboard "$1" "the clipboard does not offer the text" "equal"
}

# Tries 50 times, 0.2 s apart, for the clipboard to hold what a file holds ("equal") or to
# hold something other than it ("differ"); leaves the clipboard in $work/clipboard.
# A reading of the clipboard may take up to 5 s, or the seconds given.
wait_for_clipboard()
{
    local file=$1 message=$2 want=$3 read_seconds=${4:-5}
    for _ in $(seq 50); do
        if timeout "$read_seconds" xclip -selection clipboard -t UTF8_STRING -o >"$work/clipboard" 2>/dev/null; then
            if cmp -s "$file" "$work/clipboard"; then
                [ "$want" = equal ] && return 0
            elif [ "$want" = differ ] && [ -s "$work/clipboard" ]; then
                return 0
            fi
        fi
        sleep 0.2
    done
    [ "$want" = differ ] || show_difference "$file" "$work/clipboard"
    fail "$message"
}

line_count() { awk 'END { print NR }' "$1"; }

# Whether the program holds the clipboard: Qt offers TIMESTAMP among its targets, xclip does not.
program_owns_clipboard() { timeout 5 xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx TIMESTAMP; }
# Whether what is on the clipboard asks clipboard managers to keep it out of their history.
marked_secret() { timeout 5 xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx x-kde-passwordManagerHint; }

# The program's visible windows other than the main window, one a line.
other_windows() { xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | grep -vx "$window" || true; }

# Waits up to 10 s for a dialog of the program ("$1" says which) and gives it the focus.
wait_for_dialog()
{
    local dialog=""
    for _ in $(seq 50); do
        dialog=$(other_windows | head -n 1)
        [ -n "$dialog" ] && break
        kill -0 "$program_pid" 2>/dev/null || fail "the program ended without showing $1"
        sleep 0.2
    done
    [ -n "$dialog" ] || fail "$1 did not appear"
    timeout 10 xdotool windowfocus --sync "$dialog" || fail "$1 took no focus"
    sleep 0.3
}

# Waits up to 5 s (or "$2" s) for every dialog to go; "$1" says what failed otherwise.
wait_for_no_dialog()
{
    for _ in $(seq $((${2:-5} * 5))); do
        [ -z "$(other_windows)" ] && return 0
        sleep 0.2
    done
    fail "$1"
}

# Closes the main window as its close button would, and waits for the question.
close_and_wait_for_question()
{
    "$request_close" "$window" || fail "could not ask the window to close"
    wait_for_dialog "the question about the changed text"
}

# --- A text of many scripts: accents, Cyrillic, Chinese, Arabic, Hebrew, an emoji
# (beyond the Basic Multilingual Plane), a tab, a no-break space and an empty line.
printf '%s\n' \
    'Café crème brûlée, naïve façade, Ærøskøbing' \
    'Съешь же ещё этих мягких французских булок' \
    '你好，世界。量子加密技术' \
    '' \
    'مرحبا بالعالم' \
    'שלום עולם' \
    'Emoji 😀 and a flag 🇺🇸' \
    $'a\ttab\tbetween, a\xc2\xa0no-break space' >"$work/plain"
truncate -s -1 "$work/plain" # no line break after the last line, as Copy gives it
plain_lines=$(line_count "$work/plain")

step "typing the password"
click Password
timeout 20 xdotool type --delay 30 "$password" || fail "could not type"
sleep 0.3

step "pasting the text into the emptied text area and encrypting it"
offer_clipboard "$work/plain"
click Clear
click Paste
click Encrypt
click Copy
wait_for_clipboard "$work/plain" "Encrypt left the text as it was (or Copy copied nothing)" differ
cp "$work/clipboard" "$work/cipher"
! marked_secret || fail "the ciphertext was marked secret for clipboard managers"
[ "$(line_count "$work/cipher")" = "$plain_lines" ] ||
    fail "the ciphertext has $(line_count "$work/cipher") lines, the text $plain_lines"

step "decrypting with a wrong password: a warning, which Enter dismisses, and the text stays"
click Password
keys End
timeout 20 xdotool type --delay 30 "x" || fail "could not type"
sleep 0.3
click Dencrypt
wait_for_dialog "the warning about the wrong password"
keys Return
wait_for_no_dialog "Enter did not dismiss the warning"
printf 'stale' >"$work/stale"
offer_clipboard "$work/stale"
click Copy
wait_for_clipboard "$work/cipher" "Dencrypt with a wrong password changed the text" equal
sleep 3.2 # Dencrypt locks the password box for 3 s
click Password
keys End BackSpace

step "pasting the ciphertext and decrypting it"
click Clear
click Paste
click Dencrypt
sleep 3.2 # Dencrypt locks the password box for 3 s
click Copy
wait_for_clipboard "$work/cipher" "Copy after Dencrypt copied nothing new" differ
cmp -s "$work/plain" "$work/clipboard" ||
    { show_difference "$work/plain" "$work/clipboard"; fail "Dencrypt did not restore the text"; }
marked_secret || fail "the plaintext was not marked secret for clipboard managers"

step "undoing and redoing Dencrypt in the text area"
click Text
keys ctrl+z
click Copy
wait_for_clipboard "$work/cipher" "Ctrl+Z did not bring the ciphertext back" equal
click Text
keys ctrl+shift+z
click Copy
wait_for_clipboard "$work/plain" "Ctrl+Shift+Z did not decrypt again" equal

step "saving the text as $file_name"
click FileName
keys ctrl+a
timeout 20 xdotool type --delay 30 "$file_name" || fail "could not type"
sleep 0.3
click Save
for _ in $(seq 25); do
    [ -f "$saved_file" ] && break
    sleep 0.2
done
[ -f "$saved_file" ] || fail "Save wrote no $saved_file"
# UTF-16 little-endian with its byte-order mark, lines joined by CR LF.
[ "$(od -An -tx1 -N2 "$saved_file" | tr -d ' ')" = fffe ] || fail "$saved_file has no FF FE mark"
# For the user's eyes only.
[ "$(stat -c %a "$(dirname "$saved_file")")" = 700 ] || fail "the folder of the files is not 0700"
[ "$(stat -c %a "$saved_file")" = 600 ] || fail "$saved_file is not 0600"
sed '$!s/$/\r/' "$work/plain" >"$work/plain-crlf"
iconv -f UTF-16LE -t UTF-8 "$saved_file" | tail -c +4 >"$work/saved"
cmp -s "$work/plain-crlf" "$work/saved" ||
    { show_difference "$work/plain-crlf" "$work/saved"; fail "the saved file holds another text"; }

step "opening $file_name into the emptied text area"
click Clear
click Open
offer_clipboard "$work/stale"
click Copy
wait_for_clipboard "$work/stale" "Copy after Open copied nothing" differ
cmp -s "$work/plain" "$work/clipboard" ||
    { show_difference "$work/plain" "$work/clipboard"; fail "Open did not bring the text back"; }

step "a large text: Encrypt shows its progress, and Escape cancels Dencrypt"
awk -v lines="$large_lines" 'BEGIN {
    srand(7)
    letters = "abcdefghij klmnopqrstuvwxyz"
    for (i = 0; i < lines; i++) {
        line = ""
        for (n = 40 + int(rand() * 40); n > 0; n--)
            line = line substr(letters, 1 + int(rand() * 27), 1)
        print line
    }
}' >"$work/large"
truncate -s -1 "$work/large"
offer_clipboard "$work/large"
click Clear
click Paste
# The window takes no click while the Paste runs, and xclip must keep the
# clipboard until the program has read it all: Copy, once it is taken, makes
# the program the clipboard's owner, which shows that the Paste has ended.
pasted=""
deadline=$((SECONDS + 180))
while [ $SECONDS -lt $deadline ]; do
    # away first: a move to where the pointer already is never ends
    timeout 10 xdotool mousemove --window "$window" "${at_x[Text]}" "${at_y[Text]}" || true
    click Copy
    if program_owns_clipboard; then
        pasted=yes
        break
    fi
    sleep 1
done
[ -n "$pasted" ] || fail "the large text was not pasted within three minutes"
timeout 60 xclip -selection clipboard -t UTF8_STRING -o >"$work/clipboard" 2>/dev/null || true
cmp -s "$work/large" "$work/clipboard" || fail "Paste and Copy did not give the large text back"
click Encrypt
wait_for_dialog "the progress of Encrypt"
wait_for_no_dialog "Encrypt did not end" 120
offer_clipboard "$work/stale"
click Copy
# The large ciphertext takes a while to cross the X server on a busy machine.
wait_for_clipboard "$work/stale" "Copy after the large Encrypt copied nothing" differ 120
! cmp -s "$work/large" "$work/clipboard" || fail "Encrypt left the large text as it was"
cp "$work/clipboard" "$work/large-cipher"
click Dencrypt
wait_for_dialog "the progress of Dencrypt"
keys Escape
wait_for_no_dialog "Escape did not cancel Dencrypt" 60
offer_clipboard "$work/stale"
click Copy
wait_for_clipboard "$work/large-cipher" "the cancelled Dencrypt changed the text" equal 120
offer_clipboard "$work/plain"
click Clear
click Paste

readonly closing_name=e2e-closing
readonly added=' and more'
step "typing, then closing the window: Escape keeps it, Enter saves the text as $closing_name"
click FileName
keys ctrl+a
timeout 20 xdotool type --delay 30 "$closing_name" || fail "could not type"
click Text
keys ctrl+End
timeout 20 xdotool type --delay 30 "$added" || fail "could not type"
sleep 0.3
close_and_wait_for_question
keys Escape
wait_for_no_dialog "Escape did not take the question away"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended although the question was cancelled"
xdotool search --onlyvisible --pid "$program_pid" | grep -qx "$window" ||
    fail "the window went although the question was cancelled"

close_and_wait_for_question
keys Return
for _ in $(seq 50); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.2
done
! kill -0 "$program_pid" 2>/dev/null || fail "the program did not end after Save in the question"
program_pid=""
closing_file=$XDG_DATA_HOME/quantum-encryption/$closing_name.txt
[ -f "$closing_file" ] || fail "Save in the question wrote no $closing_file"
{ cat "$work/plain"; printf '%s' "$added"; } | sed '$!s/$/\r/' >"$work/closing-crlf"
iconv -f UTF-16LE -t UTF-8 "$closing_file" | tail -c +4 >"$work/closing"
cmp -s "$work/closing-crlf" "$work/closing" ||
    { show_difference "$work/closing-crlf" "$work/closing"; fail "the text saved on closing is another"; }

echo "the real window encrypted, warned about a wrong password, decrypted, undid, saved and" \
    "opened $plain_lines lines exactly, and saved the typed text when it was closed"
