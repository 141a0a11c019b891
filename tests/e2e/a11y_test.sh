#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a screen reader finds, through the accessibility tree: the program by
# its name; the picture as an image with a name, a description and its
# animation state (animated or not, running or paused, the frame interval),
# which follows the pause and the speed keys, sends a change event only when
# it changes and never takes the focus; the About box as a modal dialog with
# its texts as its description and OK as its default button, which Esc
# leaves open.
#   a11y_test.sh FRELNA FRELNA_FRAMES
source "$(dirname "$0")/lib.sh"
here=$(dirname "$0")
e2e_start_desktop
e2e_launch "$1"

tree_file=$e2e_work/tree
read_tree() { /usr/bin/python3 "$here/a11y_tree.py" "$frelna_pid" >"$tree_file"; }
picture() { grep -F '[image]' "$tree_file"; }

# picture_is STATE INTERVAL: the picture's line says the animation is STATE
# (running or paused) at INTERVAL ms, in its attributes, its animated state
# and its description.
picture_is() {
  read_tree || return 1
  local line sentence
  line=$(picture) || return 1
  [[ "$line" == *"attributes=animation:$1,frame-interval-ms:$2" ]] || return 1
  if [[ "$1" == running ]]; then
    sentence="Анимация идёт, кадр каждые $2 мс."
    [[ "$line" =~ states=([a-z,-]*,)?animated ]] || return 1
  else
    sentence="Анимация на паузе, кадр каждые $2 мс."
    [[ ! "$line" =~ animated ]] || return 1
  fi
  [[ "$line" == *"$sentence'"* ]]
}
expect_picture() {
  poll 10 picture_is "$1" "$2" || fail "$3: the picture is not $1 at $2 ms: $(picture)"
}

# Events from the picture, as a screen reader would receive them.
events=$e2e_work/events
/usr/bin/python3 "$here/a11y_events.py" "$frelna_pid" >"$events" 2>"$e2e_work/events.err" &
e2e_pids+=("$!")
listening() { grep -qx listening "$events"; }
poll 10 listening || fail "the event listener did not start: $(cat "$e2e_work/events.err")"
event_count() { grep -cv '^listening$' "$events" || true; }

expect_picture running 50 "after start"
read_tree
head -n1 "$tree_file" | grep -qxF "[application] 'Фрельна'" ||
  fail "the application is not called Фрельна: $(head -n1 "$tree_file")"
grep -q "^  \[frame\] 'Фрельна'" "$tree_file" || fail "no frame Фрельна: $(cat "$tree_file")"
line=$(picture)
[[ "$line" == *"[image] 'Заяц' description='Голова мультяшного зайца, длинные уши которого"* ]] ||
  fail "the picture has no name or description of what it shows: $line"
[[ "$line" != *focus* ]] || fail "the picture takes the focus: $line"

# A running picture whose state stays the same sends nothing, tick after tick.
before=$(event_count)
sleep 1
[[ "$(event_count)" == "$before" ]] ||
  fail "the picture sent events while nothing changed: $(tail -n +2 "$events")"

# Any key released pauses; the speed keys change the interval, paused or not.
activate "$frelna_window"
xdotool key space
expect_picture paused 50 "after a key was released"
grep -qx "animated 0" "$events" || fail "no event for the pause: $(cat "$events")"
grep -q "^description .*на паузе" "$events" || fail "no description event for the pause: $(cat "$events")"
xdotool key Right
expect_picture paused 100 "after Right, paused"
xdotool key space
expect_picture running 100 "after a second key"
grep -qx "animated 1" "$events" || fail "no event for running again: $(cat "$events")"
xdotool key Left
expect_picture running 50 "after Left, running"
read_tree
[[ "$(picture)" != *focus* ]] || fail "the picture took the focus from the keys: $(picture)"

# The About box: a modal dialog; Help pauses the picture.
open_about_box
expect_picture paused 50 "with the box open"
dialog=$(grep -F "[dialog] 'О программе'" "$tree_file") || fail "the box is no dialog: $(cat "$tree_file")"
[[ "$dialog" =~ states=([a-z,-]*,)?modal(,|$|\ ) ]] || fail "the box is not modal: $dialog"
for text in 'Курсовая работа по компьютерной графике' 'Фларисова Е.М. ВК-618' \
  'Пауза - при нажатии любой клавиши.' 'Изменение скорости - при нажатии -> и <-'; do
  [[ "$dialog" == *"description="*"$text"* ]] || fail "the box's description lacks '$text': $dialog"
done
grep -qE "^ +\[push button\] 'OK' states=.*is-default" "$tree_file" ||
  fail "OK is not the default button: $(grep -F 'push button' "$tree_file")"

# Esc leaves the box open; Enter closes it and the picture runs on.
activate "$box_window"
xdotool key Escape
e2e_settle "$box_window"
read_tree
grep -qF "[dialog] 'О программе'" "$tree_file" || fail "Esc closed the box"
xdotool key Return
poll 10 e2e_box_gone || fail "Enter did not close the box"
expect_picture running 50 "after Enter closed the box"
