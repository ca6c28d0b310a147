#!/usr/bin/env bash
# Drives the program on a real X desktop (Xvfb with the openbox window manager) with real clicks
# and keys, and checks what only a window manager shows: the card's palette stays above the card
# through clicks on the card and its menus, also once built again from the card's Format menu;
# the card's close box is on the screen; the clock floats above the document but not above
# another program's window; windows the cat's keys bring up leave the keyboard in the cat's
# entry, also while a viewer built again comes up, unless they send the cat away; the quit's
# save prompts each come over the document they ask about; a save prompt stands centred over
# its document with its whole frame on the screen and comes back when minimised; every window
# the program shows has its frame on the screen. Also: keys typed into the card's palette after
# the card was closed stay in the palette, which stays above the clock and the cat that close
# brings back and goes under the windows opened and clicked after; nothing the cat's phrases show
# covers the cat; the drawing's palette stays above the drawing.
# Usage: desktop-checks.sh <path of the vede executable>
set -euo pipefail

vede=$(realpath "$1")
for tool in Xvfb openbox xdotool xprop xmodmap; do
  command -v "$tool" >/dev/null || { echo "desktop-checks: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
mkdir -m700 "$work/tmp" "$work/run"
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "desktop-checks: FAIL: $*" >&2
  # What the desktop and the program had to say, for the one who reads the failure.
  { echo "managed windows:"; for w in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g'); do
      echo "  $w $(xdotool getwindowname "$((w))" 2>/dev/null)"; done
    echo "top-level windows:"; xwininfo -root -children 2>/dev/null | grep -v '(has no name)' | sed 's/^/  /'
    for w in $(xdotool search --name '^ExTools$' 2>/dev/null); do xwininfo -id "$w" | grep -E 'Map State|Override'; xprop -id "$w" WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE WM_STATE; done
    echo "program's log:"; sed 's/^/  /' "$work/vede.log"; } >&2 2>/dev/null || true
  exit 1
}

# until <what> <command...>: runs the command until it succeeds. The bound only keeps a check
# that never comes true from running on: a loaded machine may take minutes to start a viewer.
# A check that reads the desktop is passed as eval '…', so each try reads it again.
until_ok() {
  local what=$1 until=$((SECONDS + 180))
  shift
  while [ "$SECONDS" -lt "$until" ]; do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  fail "timed out waiting for $what"
}

# A display of our own, chosen by the server.
exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
until_ok "the X server" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
until_ok "the window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb "$vede" >"$work/vede.log" 2>&1 &
pids+=($!)

# The managed window of that title (the toolkit may leave an unmapped one of the same name).
window() {
  local managed
  managed=$(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g')
  for w in $(xdotool search --name "^$1\$"); do
    for m in $managed; do
      if [ "$((m))" = "$w" ]; then echo "$w"; return; fi
    done
  done
}
has_window() { [ -n "$(window "$1")" ]; }
lacks_window() { [ -z "$(window "$1")" ]; }
# The client area's place and size on the screen: X, Y, WIDTH, HEIGHT.
geometry() {
  local info
  info=$(xwininfo -id "$1")
  X=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  WIDTH=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
  HEIGHT=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
}
# The two windows' order, bottom first, as the window manager stacks them.
stacked_last() {
  local a=$1 b=$2 order
  order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  local last=""
  for w in $order; do
    w=$((w))
    [ "$w" = "$a" ] && last=a
    [ "$w" = "$b" ] && last=b
  done
  echo "$last"
}
active() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')"; }

until_ok "the document window" has_window Untitled
until_ok "the cat" has_window ' '

# --- The card and its palette.
xdotool key --window "$(window Untitled)" ctrl+r
until_ok "the card" has_window Virid-Card
until_ok "the palette" has_window ExTools
card=$(window Virid-Card)
palette=$(window ExTools)
until_ok "the palette above the card at switch-on" eval 'test "$(stacked_last "$card" "$palette")" = b'

# The card's frame, title bar and close box, is on the screen.
read -r left right top _ < <(xprop -id "$card" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
geometry "$card"
[ $((X - left)) -ge 0 ] && [ $((Y - top)) -ge 0 ] || fail "the card's frame starts at $((X - left)),$((Y - top)), off the screen"
[ "$top" -gt 0 ] || fail "the card has no title bar"

# Ten clicks on the card and its menus; after each the palette is still above the card. The
# manager raises a window for a click before it passes the click on, so once the program has
# the click (it notes the click's time on the card) the raising is done.
user_time() { xprop -id "$card" _NET_WM_USER_TIME | awk '{print $NF}'; }
clicks=("300 500" "100 300" "70 28 menu" "22 28 menu" "400 40" "115 28 menu" "500 200" "178 28 menu" "200 550" "700 600")
n=0
for click in "${clicks[@]}"; do
  read -r x y menu <<<"$click"
  before=$(user_time)
  xdotool mousemove "$x" "$y" click 1
  until_ok "the card to take click $((n + 1))" eval 'test "$(user_time)" != "$before"'
  [ -z "${menu:-}" ] || xdotool key Escape
  [ "$(stacked_last "$card" "$palette")" = b ] || fail "after click $((n + 1)) at $x,$y the card lies above its palette"
  n=$((n + 1))
done
echo "desktop-checks: the palette stayed above the card through $n clicks; the card's close box is on the screen"

# The palette closed with its close box, then built again from the card's Format menu: it
# belongs to the card as at switch-on and stays above it through a click on the card.
close_box() {
  local w=$1 left right top
  read -r left right top _ < <(xprop -id "$w" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  geometry "$w"
  xdotool mousemove $((X + WIDTH + right - 12)) $((Y - top / 2)) click 1
}
close_box "$palette"
until_ok "the palette to go" lacks_window ExTools
# Format (second in the bar) > Color > Red, by keys once the menu is open: Font, Style, Size,
# Color; Black, Red.
shown_windows() { xdotool search --onlyvisible --class vede 2>/dev/null | wc -l; }
before=$(shown_windows)
xdotool mousemove 70 28 click 1
until_ok "the Format menu" eval 'test "$(shown_windows)" -gt "$before"'
before=$(shown_windows)
xdotool key Down Down Down Down Right
until_ok "the Color menu" eval 'test "$(shown_windows)" -gt "$before"'
xdotool key Down Return
until_ok "the palette built again" has_window ExTools
palette=$(window ExTools)
until_ok "the rebuilt palette above the card" eval 'test "$(stacked_last "$card" "$palette")" = b'
before=$(user_time)
xdotool mousemove 400 300 click 1
until_ok "the card to take the click" eval 'test "$(user_time)" != "$before"'
[ "$(stacked_last "$card" "$palette")" = b ] || fail "after a click on the card the rebuilt palette lies under it"
echo "desktop-checks: the palette built again from the Format menu stayed above the card"

# --- Keys typed into the palette after the card was closed: the first builds a new card, which
# takes no keyboard; every key lands in the field, and the palette stays above the new card.
close_box "$card"
until_ok "the card to go" lacks_window Virid-Card
geometry "$palette"
# The title field, the palette's first.
xdotool mousemove $((X + 60)) $((Y + 169)) click 1
until_ok "the palette to take the keyboard" eval 'test "$(active)" = "$((palette))"'
xdotool key End A
until_ok "a new card" has_window Virid-Card
for key in B C; do
  sleep 0.3
  [ "$(active)" = "$(($(window ExTools)))" ] || fail "before $key the keyboard left the palette for $(xdotool getactivewindow getwindowname)"
  xdotool key "$key"
done
sleep 0.3
card=$(window Virid-Card)
palette=$(window ExTools)
[ "$(active)" = "$((palette))" ] || fail "after the keys the keyboard left the palette for $(xdotool getactivewindow getwindowname)"
[ "$(stacked_last "$card" "$palette")" = b ] || fail "the new card lies above the palette"
before=$(user_time)
xdotool mousemove 300 500 click 1
until_ok "the new card to take the click" eval 'test "$(user_time)" != "$before"'
[ "$(stacked_last "$card" "$palette")" = b ] || fail "after a click on the new card it lies above the palette"
echo "desktop-checks: keys typed after the card closed stayed in the palette, above the new card"

# --- The card closed by its close box: the clock and the cat come back under the palette, which
# stays in use; ABCDEFGH typed at 30 ms into each field right after the close, which builds a
# card again, lands whole. The field's text is read back through the clipboard.
command -v xclip >/dev/null || fail "xclip is missing (scripts/install-deps.sh installs it)"
# The frame boxes of the two windows overlap.
frames_overlap() {
  local a b l t r b2
  read -r l r t b2 < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  geometry "$1"; a="$((X - l)) $((Y - t)) $((X + WIDTH + r)) $((Y + HEIGHT + b2))"
  read -r l r t b2 < <(xprop -id "$2" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  geometry "$2"; b="$((X - l)) $((Y - t)) $((X + WIDTH + r)) $((Y + HEIGHT + b2))"
  read -r l t r b2 <<<"$a"
  read -r X Y WIDTH HEIGHT <<<"$b"
  [ "$l" -lt "$WIDTH" ] && [ "$X" -lt "$r" ] && [ "$t" -lt "$HEIGHT" ] && [ "$Y" -lt "$b2" ]
}
# No window of the program stacked above the palette overlaps it; names the first that does.
palette_uncovered() {
  local p w above=false
  p=$(window ExTools)
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
    w=$((w))
    if [ "$w" = "$p" ]; then above=true; continue; fi
    $above && xprop -id "$w" WM_CLASS | grep -q vede && frames_overlap "$w" "$p" \
      && { echo "\"$(xdotool getwindowname "$w")\""; return 1; }
  done
  return 0
}
companions_under_palette() { has_window Virid-Clock && has_window ' ' && palette_uncovered; }
field_text() { xclip -o -selection clipboard 2>/dev/null; }
# type_and_read <field>: types ABCDEFGH at typing speed into the field that has the keyboard and
# fails unless the field reads just that.
type_and_read() {
  xdotool type --delay 30 ABCDEFGH
  printf stale | xclip -selection clipboard
  xdotool key ctrl+a ctrl+c
  until_ok "the text of the $1" sh -c '[ "$(xclip -o -selection clipboard)" != stale ]'
  [ "$(field_text)" = ABCDEFGH ] || fail "typed ABCDEFGH into the $1; it reads \"$(field_text)\""
}
# Each field once, the title again: the keys were lost at every try before.
for field in 169:title 205:main 239:credit 169:title; do
  {
    geometry "$(window ExTools)"
    xdotool mousemove $((X + 60)) $((Y + ${field%%:*})) click 1
    until_ok "the palette to take the keyboard" eval 'test "$(active)" = "$(($(window ExTools)))"'
    xdotool key ctrl+a BackSpace
    close_box "$(window Virid-Card)"
    until_ok "the card to go" lacks_window Virid-Card
    for _ in $(seq 50); do companions_under_palette && break; sleep 0.1; done
    over=$(palette_uncovered) || fail "after the card closed $over covers the palette"
    has_window Virid-Clock && has_window ' ' || fail "the clock and the cat did not come back"
    geometry "$(window ExTools)"
    xdotool mousemove $((X + 60)) $((Y + ${field%%:*})) click 1
    until_ok "the palette to take the keyboard (${field#*:})" eval 'test "$(active)" = "$(($(window ExTools)))"'
    type_and_read "${field#*:} field after the card closed"
    until_ok "a new card" has_window Virid-Card
  }
done
echo "desktop-checks: the clock and the cat came back under the palette; keys typed at once into each field all landed"

# --- The cat keeps the keyboard.
xdotool key ctrl+r
until_ok "the card to go" lacks_window Virid-Card
until_ok "the cat back" has_window ' '
until_ok "the clock back" has_window Virid-Clock
cat=$(window ' ')
clock=$(window Virid-Clock)
document=$(window Untitled)

# --- The clock floats above the program's documents, not above other programs' windows.
geometry "$document"
doc_x=$X doc_y=$Y
document_time() { xprop -id "$document" _NET_WM_USER_TIME | awk '{print $NF}'; }
before=$(document_time)
xdotool mousemove $((doc_x + 20)) $((doc_y + 200)) click 1
until_ok "the document to take the click" eval 'test "$(document_time)" != "$before"'
until_ok "the document to take the keyboard" eval 'test "$(active)" = "$((document))"'
[ "$(stacked_last "$document" "$clock")" = b ] || fail "after a click on the document the clock lies under it"
geometry "$clock"
xmessage -geometry 400x300+$((X - 50))+$((Y - 20)) -title other-program "another program" &
pids+=($!)
until_ok "another program's window" has_window other-program
other=$(window other-program)
xdotool windowactivate "$other"
until_ok "another program's window on top" eval 'test "$(stacked_last "$clock" "$other")" = b'
kill "${pids[-1]}"
until_ok "another program's window to go" lacks_window other-program
echo "desktop-checks: the clock stayed above the document and went under another program's window"

# The clock goes with its close box, at the right end of its title bar.
close_box "$clock"
until_ok "the clock to go" lacks_window Virid-Clock
geometry "$cat"
# The entry lies near the bottom of the cat's window.
xdotool mousemove $((X + 100)) $((Y + HEIGHT - 22)) click 1
until_ok "the cat to take the keyboard" eval 'test "$(active)" = "$((cat))"'
xdotool key ctrl+a BackSpace
# The Japanese letters get keys of their own before any is typed: xdotool would otherwise remap
# a key for each letter as it types it, and a program reading the keys late can see the key
# mapped to the next letter.
free=($(xmodmap -pke | awk 'NF == 3 {print $2}' | tail -n 8))
[ ${#free[@]} -eq 8 ] || fail "no eight free key codes for the Japanese letters"
xmodmap -e "keycode ${free[0]} = U96FB" -e "keycode ${free[1]} = U5353" \
  -e "keycode ${free[2]} = U6642" -e "keycode ${free[3]} = U8A08" \
  -e "keycode ${free[4]} = U56DE" -e "keycode ${free[5]} = U5E30" \
  -e "keycode ${free[6]} = U5206" -e "keycode ${free[7]} = U6790"
xdotool type --delay 60 '電卓'
xdotool key Return
until_ok "the calculator" has_window Virid-Calculator
xdotool key BackSpace BackSpace
xdotool type --delay 60 '時計'
xdotool key Return
until_ok "the clock back" has_window Virid-Clock
[ "$(active)" = "$((cat))" ] || fail "the keyboard left the cat for $(xdotool getactivewindow getwindowname)"
echo "desktop-checks: the calculator and the clock came up; the keyboard stayed in the cat's entry"

# --- Nothing the cat's phrases show covers the cat: the floating calculator and clock stand
# beside it, the viewer and the synthesizer come up below it, also when shown again.
# The frame's box on the screen: FL, FT, FR, FB.
frame_box() {
  local left right top bottom
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  geometry "$1"
  FL=$((X - left)) FT=$((Y - top)) FR=$((X + WIDTH + right)) FB=$((Y + HEIGHT + bottom))
}
covers() {
  frame_box "$1"; local l=$FL t=$FT r=$FR b=$FB
  frame_box "$2"
  [ "$l" -lt "$FR" ] && [ "$FL" -lt "$r" ] && [ "$t" -lt "$FB" ] && [ "$FT" -lt "$b" ]
}
for tool in Virid-Calculator Virid-Clock; do
  ! covers "$(window "$tool")" "$cat" || fail "$tool covers the cat"
done
# Says the phrase (the entry emptied first) and waits for the window it shows.
say_to_cat() {
  xdotool key ctrl+a BackSpace
  xdotool type --delay 60 "$1"
  xdotool key Return
  until_ok "$2" has_window "$2"
}
uncovered_cat() {
  [ "$(stacked_last "$(window "$1")" "$cat")" = b ] && [ "$(active)" = "$((cat))" ]
}
for phrase in WEB:Virid-Browser "RAVIR:RAVIR VOVUR"; do
  tool=${phrase#*:}
  say_to_cat "${phrase%%:*}" "$tool"
  until_ok "$tool below the cat, the keyboard in the cat" uncovered_cat "$tool"
  # The phrase still in the entry, the next key shows the tool again; after it the entry
  # matches no phrase, so no key brings the tool back once it is closed.
  xdotool key x
  sleep 0.5
  uncovered_cat "$tool" || fail "$tool shown again covers the cat or took the keyboard"
  close_box "$(window "$tool")"
  until_ok "$tool to go" lacks_window "$tool"
  geometry "$cat"
  xdotool mousemove $((X + 100)) $((Y + HEIGHT - 22)) click 1
  until_ok "the cat to take the keyboard" eval 'test "$(active)" = "$((cat))"'
done
echo "desktop-checks: the calculator and the clock stood beside the cat, the viewer and the synthesizer below it"

# --- A viewer built again, the engine loaded by now, takes no keyboard either: with the phrase
# still in the entry the next key shows it, and the desktop never hands it the keyboard, which
# would take the keys typed while it comes up; the next phrase reaches the cat.
say_to_cat WEB Virid-Browser
until_ok "the viewer below the cat, the keyboard in the cat" uncovered_cat Virid-Browser
close_box "$(window Virid-Browser)"
until_ok "the viewer to go" lacks_window Virid-Browser
geometry "$cat"
xdotool mousemove $((X + 100)) $((Y + HEIGHT - 22)) click 1
until_ok "the cat to take the keyboard" eval 'test "$(active)" = "$((cat))"'
xprop -root -spy _NET_ACTIVE_WINDOW >"$work/active.log" &
pids+=($!)
xdotool key End
xdotool type --delay 300 abc
xdotool key ctrl+a
xdotool type --delay 300 RAVIR
xdotool key Return
until_ok "the viewer back" has_window Virid-Browser
until_ok "the phrase typed while the viewer came up to reach the cat" has_window "RAVIR VOVUR"
kill "${pids[-1]}"
viewer=$(window Virid-Browser)
! grep -q "# $(printf '0x%x' "$viewer")\$" "$work/active.log" || fail "the viewer built again took the keyboard"
for tool in "RAVIR VOVUR" Virid-Browser; do
  close_box "$(window "$tool")"
  until_ok "$tool to go" lacks_window "$tool"
done
geometry "$cat"
xdotool mousemove $((X + 100)) $((Y + HEIGHT - 22)) click 1
until_ok "the cat to take the keyboard" eval 'test "$(active)" = "$((cat))"'
echo "desktop-checks: keys typed while a viewer came up again stayed in the cat's entry"

# --- A phrase whose window sends the cat away: that window takes the keyboard.
xdotool key ctrl+a BackSpace
xdotool type --delay 60 '回帰分析'
xdotool key Return
until_ok "the statistics window" has_window Virid-Statistics
until_ok "the cat to go" lacks_window ' '
until_ok "the statistics window to take the keyboard" eval 'test "$(active)" = "$(($(window Virid-Statistics)))"'
echo "desktop-checks: the statistics window took the keyboard from the cat it sent away"

# --- The drawing's palette stays above the drawing, also when brought back after its close box.
xdotool windowactivate --sync "$document"
geometry "$document"
before=$(shown_windows)
xdotool mousemove $((X + 177)) $((Y + 10)) click 1      # Ex-functions
until_ok "the Ex-functions menu" eval 'test "$(shown_windows)" -gt "$before"'
xdotool mousemove $((X + 195)) $((Y + 121)) click 1     # Virid-Draw
# The size dialog has no title; the cat, which has none either, is away.
until_ok "the size dialog" eval 'test "$(xdotool getactivewindow getwindowname)" = " "'
xdotool key Return
until_ok "the drawing" has_window Virid-Draw
until_ok "the palette" has_window Tools
drawing=$(window Virid-Draw)
tools=$(window Tools)
# A click on the document's text, then on the drawing's title bar (a click on the drawing itself
# would draw).
document_then_drawing() {
  geometry "$document"
  xdotool mousemove $((X + 20)) $((Y + 200)) click 1
  until_ok "the document to take the keyboard" eval 'test "$(active)" = "$((document))"'
  local top
  read -r _ _ top _ < <(xprop -id "$drawing" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  geometry "$drawing"
  xdotool mousemove $((X + 60)) $((Y - top / 2)) click 1
  until_ok "the drawing to take the keyboard" eval 'test "$(active)" = "$((drawing))"'
}
document_then_drawing
[ "$(stacked_last "$drawing" "$tools")" = b ] || fail "after a click on its title bar the drawing lies above its palette"
close_box "$tools"
until_ok "the palette to go" lacks_window Tools
geometry "$drawing"
xdotool mousemove $((X + 100)) $((Y + 100)) sleep 0.2 mousemove $((X + 120)) $((Y + 120))
until_ok "the palette back" has_window Tools
tools=$(window Tools)
document_then_drawing
[ "$(stacked_last "$drawing" "$tools")" = b ] || fail "the drawing lies above the palette brought back"
close_box "$drawing"
until_ok "the drawing to go" lacks_window Virid-Draw
echo "desktop-checks: the drawing's palette stayed above the drawing"

# --- A save prompt stands over the document it asks about, which comes to the front first.
# The managed window transient for the given one, if any.
transient_of() {
  local owner
  owner=$(printf '0x%x' "$1")
  for w in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g'); do
    [ "$(xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | sed 's/.*# //')" = "$owner" ] && { echo "$((w))"; return; }
  done
}
# A prompt transient for the window, active, stacked above it, and the window not minimised.
prompt_over() {
  local prompt
  prompt=$(transient_of "$1")
  [ -n "$prompt" ] && [ "$(active)" = "$prompt" ] && [ "$(stacked_last "$1" "$prompt")" = b ] \
    && ! xprop -id "$1" WM_STATE | grep -q Iconic
}
no_prompt_over() { [ -z "$(transient_of "$1")" ]; }
other_document() {
  for w in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g'); do
    [ "$((w))" != "$first" ] && [ "$(xdotool getwindowname "$((w))")" = Untitled ] && { echo "$((w))"; return; }
  done
  return 1
}
first=$(window Untitled)
xdotool windowactivate --sync "$first"
xdotool type --delay 60 'one'
xdotool key ctrl+n
until_ok "a second document" other_document
second=$(other_document)
xdotool windowactivate --sync "$second"
xdotool type --delay 60 'two'
xdotool windowminimize --sync "$first"
xdotool key ctrl+q
# The quit asks the document in front first, then the one minimised behind it.
until_ok "the prompt over the second document" prompt_over "$second"
geometry "$(transient_of "$second")"
xdotool mousemove $((X + 52)) $((Y + 103)) click 1    # Don't
until_ok "the first document un-minimised, with the prompt over it" prompt_over "$first"
geometry "$(transient_of "$first")"
xdotool mousemove $((X + 166)) $((Y + 103)) click 1   # Cancel: the quit stops
until_ok "the prompt to go" no_prompt_over "$first"
echo "desktop-checks: each question of the quit came over its own document, brought to the front"

# --- A save prompt: centred over its document, frame on the screen, never left minimised.
read -r screen_w screen_h < <(xwininfo -root | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h}')
# The window's whole frame lies on the screen.
frame_on_screen() {
  local left right top bottom
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  geometry "$1"
  [ $((X - left)) -ge 0 ] && [ $((Y - top)) -ge 0 ] \
    && [ $((X + WIDTH + right)) -le "$screen_w" ] && [ $((Y + HEIGHT + bottom)) -le "$screen_h" ]
}
# Every managed window of the program has its frame on the screen; names the first that has not.
frames_on_screen() {
  local w
  for w in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g'); do
    xprop -id "$w" WM_CLASS | grep -q vede || continue
    frame_on_screen "$w" || { echo "\"$(xdotool getwindowname "$w")\" at $X,$Y ${WIDTH}x$HEIGHT"; return 1; }
  done
}
# The prompt over the window stands centred over it, to a pixel or two, along the given axes
# (x, y or xy): the screen's edge may hold it back along the other.
centred_over() {
  local prompt cx cy dx dy
  prompt=$(transient_of "$1")
  geometry "$1"
  cx=$((X + WIDTH / 2)) cy=$((Y + HEIGHT / 2))
  geometry "$prompt"
  dx=$((X + WIDTH / 2 - cx)) dy=$((Y + HEIGHT / 2 - cy))
  case $2 in *x*) [ "${dx#-}" -le 2 ] || return 1 ;; esac
  case $2 in *y*) [ "${dy#-}" -le 2 ] || return 1 ;; esac
}
prompt_back_over() { prompt_over "$1" && ! xprop -id "$(transient_of "$1")" WM_STATE | grep -q Iconic; }

# ask_and_minimise <document> <axes> <what>: the prompt has come over the document; it is centred,
# on the screen, and comes back (with its document) when minimised; then Cancel.
ask_and_minimise() {
  local document=$1 axes=$2 what=$3 prompt
  until_ok "the prompt over the document ($what)" prompt_over "$document"
  prompt=$(transient_of "$document")
  geometry "$prompt"
  centred_over "$document" "$axes" || fail "the prompt ($what) stands at $X,$Y, not centred over its document"
  frame_on_screen "$prompt" || fail "the prompt's frame ($what) leaves the screen: $X,$Y ${WIDTH}x$HEIGHT"
  xdotool windowminimize "$prompt"
  until_ok "the minimised prompt to come back ($what)" prompt_back_over "$document"
  centred_over "$document" "$axes" || fail "the prompt ($what) came back away from its document"
  geometry "$(transient_of "$document")"
  xdotool mousemove $((X + 166)) $((Y + 103)) click 1   # Cancel
  until_ok "the prompt to go ($what)" no_prompt_over "$document"
}

# The quit, asked with the document moved away from the screen's top-left.
xdotool windowmove --sync "$first" 700 330
xdotool windowactivate --sync "$first"
xdotool key ctrl+q
ask_and_minimise "$first" xy "quit"
# The close box of a document near the screen's bottom: centred across, held up by the edge.
xdotool windowmove --sync "$second" 600 800
xdotool windowactivate --sync "$second"
close_box "$second"
ask_and_minimise "$second" x "close box"
echo "desktop-checks: the save prompts stood centred over their documents, on the screen, and came back when minimised"

# --- Every window the program shows keeps its frame on the screen: the calculator from the cat.
xdotool windowmove --sync "$first" 60 26
xdotool windowmove --sync "$second" 120 60
# The document's close check closed the statistics window, which brought the cat back.
until_ok "the statistics window to go" lacks_window Virid-Statistics
until_ok "the cat back" has_window ' '
cat=$(window ' ')
geometry "$cat"
xdotool mousemove $((X + 100)) $((Y + HEIGHT - 22)) click 1
until_ok "the cat to take the keyboard" eval 'test "$(active)" = "$((cat))"'
xdotool key ctrl+a BackSpace
# 関数 on the keys 回帰 had, which are typed no more.
xmodmap -e "keycode ${free[4]} = U95A2" -e "keycode ${free[5]} = U6570"
if has_window Virid-Calculator; then close_box "$(window Virid-Calculator)"; until_ok "the calculator to go" lacks_window Virid-Calculator; fi
xdotool type --delay 60 '関数電卓'
xdotool key Return
until_ok "the calculator" has_window Virid-Calculator
# The desktop has framed it once it reports the frame; a frame moved in may take a moment.
until_ok "the calculator framed" sh -c "xprop -id $(window Virid-Calculator) _NET_FRAME_EXTENTS | grep -q ="
for _ in $(seq 50); do frames_on_screen >/dev/null && break; sleep 0.1; done
off=$(frames_on_screen) || fail "a window's frame leaves the screen: $off"
echo "desktop-checks: every window the program showed kept its frame on the screen"

# --- On a 1024x768 screen of its own, a program started with a file: the keyboard goes back to
# the window a dialog came from (the opened document, the drawing's and the card's palettes),
# the clock never takes it (shown again from the menu, brought back by the find window), and new
# windows keep their whole frames on the screen, clear of the window before them.
exec 4<> "$work/display-small"
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb-small.log" 2>&1 &
pids+=($!)
until_ok "the small X server" test -s "$work/display-small"
export DISPLAY=":$(head -n1 "$work/display-small")"
openbox >"$work/openbox-small.log" 2>&1 &
pids+=($!)
until_ok "the small screen's window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
read -r screen_w screen_h < <(xwininfo -root | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h}')
mkdir -m700 "$work/tmp-small" "$work/run-small" "$work/files"
printf 'hello file\n' >"$work/files/file.txt"
printf 'P3\n2 2\n255\n255 0 0  255 0 0\n255 0 0  255 0 0\n' >"$work/files/red.ppm"
# The first program keeps writing where it wrote; this one's log is the one a failure shows.
mv "$work/vede.log" "$work/vede-first.log"
TMPDIR="$work/tmp-small" XDG_RUNTIME_DIR="$work/run-small" QT_QPA_PLATFORM=xcb "$vede" "$work/files/file.txt" >"$work/vede.log" 2>&1 &
pids+=($!)
active_name() { xdotool getactivewindow getwindowname 2>/dev/null; }
# Checks that look again each time until_ok runs them.
active_named() { [ "$(active_name)" = "$1" ]; }
active_is() { [ "$(active)" = "$(($1))" ]; }
active_is_not() { [ "$(active)" != "$(($1))" ]; }
more_shown_than() { [ "$(shown_windows)" -gt "$1" ]; }
# The window stays the active one for a moment.
stays_active() { test "$(active)" = "$(($1))" && sleep 0.5 && test "$(active)" = "$(($1))"; }

# Cancelled, the open dialog that follows a start with a file gives the keyboard back to the
# document it opened, which stands clear of the default document, its frame on the screen.
until_ok "the open dialog after the start" active_named Open
xdotool key Escape
until_ok "the opened document" has_window file.txt
document=$(window file.txt)
until_ok "the keyboard back in the opened document" stays_active "$document"
frame_on_screen "$document" || fail "the opened document's frame leaves the screen: $X,$Y"
opened_x=$X
geometry "$(window Untitled)"
[ "$X" != "$opened_x" ] || fail "the opened document lands over the default document"
echo "desktop-checks: the open dialog's keyboard went back to the document, which stood clear on the screen"

# Ex-functions > the item in the given row (22 px each, Virid-Browser the first) of $document.
ex_item() {
  local before
  geometry "$document"
  before=$(shown_windows)
  xdotool mousemove $((X + 177)) $((Y + 10)) click 1
  until_ok "the Ex-functions menu" more_shown_than "$before"
  xdotool mousemove $((X + 195)) $((Y + 33 + 22 * $1)) click 1
}
clock_item() { ex_item 3; }
clock_item
until_ok "the clock to go" lacks_window Virid-Clock
clock_item
until_ok "the clock back" has_window Virid-Clock
until_ok "the keyboard in the document after the clock came back" stays_active "$document"
clock_item
until_ok "the clock to go" lacks_window Virid-Clock
geometry "$document"
xdotool mousemove $((X + 200)) $((Y + 200)) click 1
until_ok "the document to take the keyboard" active_is "$document"
xdotool key ctrl+f
until_ok "the find window" active_is_not "$document"
xdotool type --delay 30 hello
xdotool key Return
until_ok "the clock back" has_window Virid-Clock
until_ok "the keyboard in the document after the find" stays_active "$document"
echo "desktop-checks: the clock came back from the menu and from the find window without the keyboard"

# New documents (Ctrl+N) each stand clear of the one before, their frames on the screen.
untitled() { xdotool search --name '^Untitled$' | sort; }
# The document window named Untitled that is not among the given ones.
new_untitled() { comm -13 <(echo "$1") <(untitled) | head -n1; }
has_new_untitled() { [ -n "$(new_untitled "$1")" ]; }
before_x=$opened_x
for n in 1 2; do
  known=$(untitled)
  xdotool key ctrl+n
  until_ok "new document $n" has_new_untitled "$known"
  made=$(new_untitled "$known")
  until_ok "new document $n framed" sh -c "xprop -id $made _NET_FRAME_EXTENTS | grep -q ="
  frame_on_screen "$made" || fail "new document $n's frame leaves the screen: $X,$Y"
  [ "$X" != "$before_x" ] || fail "new document $n lands over the one before"
  before_x=$X
  until_ok "new document $n to take the keyboard" active_is "$made"
done
echo "desktop-checks: new documents stood clear of each other, their frames on the screen"

# The menus from here on are the newest document's, in front.
document=$made

# The statistics window, 1019 pixels wide, fits the screen: all of its frame is on it.
ex_item 5       # Virid-Statistics
until_ok "the statistics window" has_window Virid-Statistics
statistics=$(window Virid-Statistics)
until_ok "the statistics window framed" sh -c "xprop -id $statistics _NET_FRAME_EXTENTS | grep -q ="
for _ in $(seq 50); do frame_on_screen "$statistics" && break; sleep 0.1; done
frame_on_screen "$statistics" || fail "the statistics window's frame leaves the 1024x768 screen: $X,$Y ${WIDTH}x$HEIGHT"
off=$(frames_on_screen) || fail "a window's frame leaves the 1024x768 screen: $off"
close_box "$statistics"
until_ok "the statistics window to go" lacks_window Virid-Statistics
echo "desktop-checks: the statistics window kept its whole frame on the 1024x768 screen"

# The drawing's palette: Open Picture and Save JPEG give the keyboard back to the palette.
ex_item 4       # Virid-Draw
until_ok "the size dialog" active_is_not "$document"
xdotool key Return
until_ok "the drawing" has_window Virid-Draw
until_ok "the palette" has_window Tools
drawing=$(window Virid-Draw)
tools=$(window Tools)
geometry "$tools"
xdotool mousemove $((X + 49)) $((Y + 202)) click 1     # Open Picture
until_ok "the open dialog" active_named Open
xdotool type --delay 20 "$work/files/red.ppm"
xdotool key Return
until_ok "the keyboard back in the drawing's palette after Open Picture" stays_active "$tools"
geometry "$tools"
xdotool mousemove $((X + 44)) $((Y + 277)) click 1     # Save JPEG
until_ok "the save dialog" active_named "Save As"
xdotool key ctrl+a
xdotool type --delay 20 "$work/files/saved.jpg"
xdotool key Return
until_ok "the keyboard back in the drawing's palette after Save JPEG" stays_active "$tools"
[ -s "$work/files/saved.jpg" ] || fail "Save JPEG wrote nothing"
close_box "$drawing"
until_ok "the drawing to go" lacks_window Virid-Draw

# The card's palette: a picture chosen for C1 gives the keyboard back to the palette.
xdotool windowactivate --sync "$document"
xdotool key ctrl+r
until_ok "the card" has_window Virid-Card
until_ok "the card's palette" has_window ExTools
palette=$(window ExTools)
geometry "$palette"
xdotool mousemove $((X + 27)) $((Y + 19)) click 1      # C1
until_ok "the open dialog" active_named Open
xdotool type --delay 20 "$work/files/red.ppm"
xdotool key Return
until_ok "the keyboard back in the card's palette after C1" stays_active "$palette"
echo "desktop-checks: the palettes' picture dialogs gave the keyboard back to their palettes"

# --- Once the card has closed, its palette is an ordinary window: above the clock and the cat as
# they come back, under any window the user opens or clicks after that, and keys typed into it
# at 30 ms still all land.
# The window is stacked above the card's palette.
above_palette() { [ "$(stacked_last "$(window ExTools)" "$1")" = b ]; }
# The window is stacked above the card.
above_card() { [ "$(stacked_last "$(window Virid-Card)" "$1")" = b ]; }
close_box "$(window Virid-Card)"
until_ok "the card to go" lacks_window Virid-Card
until_ok "the clock and the cat back under the palette" companions_under_palette
# Opened from the document's menu, then clicked where the palette stood over it.
ex_item 5       # Virid-Statistics
until_ok "the statistics window" has_window Virid-Statistics
statistics=$(window Virid-Statistics)
geometry "$statistics"
xdotool mousemove $((X + 200)) $((Y + 70)) click 1
until_ok "the statistics window above the palette" above_palette "$statistics"
frames_overlap "$statistics" "$(window ExTools)" || fail "the statistics window does not reach the palette"
close_box "$statistics"
until_ok "the statistics window to go" lacks_window Virid-Statistics
# Typed into the title field: the first key builds a card again, which takes no keyboard.
palette=$(window ExTools)
xdotool windowactivate --sync "$palette"
geometry "$palette"
xdotool mousemove $((X + 60)) $((Y + 169)) click 1
until_ok "the palette to take the keyboard" active_is "$palette"
xdotool key ctrl+a
type_and_read "palette's title field after it stepped back"
until_ok "a new card" has_window Virid-Card
until_ok "the palette above the new card" above_card "$(window ExTools)"
# Closed again, then the synthesizer opened by the cat's phrase, no click: it comes up above the
# palette (and below the cat, which keeps the keyboard).
close_box "$(window Virid-Card)"
until_ok "the card to go" lacks_window Virid-Card
until_ok "the clock and the cat back under the palette" companions_under_palette
cat=$(window ' ')
until_ok "the cat back to take the keyboard" active_is "$cat"
say_to_cat RAVIR "RAVIR VOVUR"
until_ok "the synthesizer above the palette" above_palette "$(window "RAVIR VOVUR")"
echo "desktop-checks: the palette of the closed card came above the clock and the cat, then went under the windows opened and clicked after; keys typed into it all landed"
