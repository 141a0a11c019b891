#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# frelna-frames and what it is asked to write to: a file is replaced only
# when it is a regular file or a symbolic link to one (whose target gets the
# new file while the link stays); a directory for --out only when it is one
# or a link to one. Everything else is refused with one line and exit
# status 2, and left as it was.
#   usage: frames_paths_test.sh FRELNA_FRAMES
source "$(dirname "$0")/frames_test_lib.sh"

cd "$work"
echo old >plain
mkdir dir other
echo old >other/real.png
mkfifo fifo
ln -s /dev/null to-null
ln -s dir to-dir
ln -s fifo to-fifo
ln -s plain to-plain
ln -s missing dangling
ln -s loop-b loop-a
ln -s loop-a loop-b
ln -s other/real.png to-real
ln -s to-real to-to-real
devices=()
if [[ $(id -u) -eq 0 ]] && mknod chardev c 1 3 2>/dev/null; then
  devices=(chardev)
else
  echo "not root or mknod refused: no test on a device node of our own"
fi

# Refused as --sheet, and left as they were. The FIFO is never opened: if it
# were, the run would hang and the test time out.
for name in dir fifo to-null to-dir to-fifo dangling loop-a loop-a/sheet.png plain/sheet.png \
  "${devices[@]}"; do
  before=$(kind "$name")
  run --sheet "$work/$name"
  expect_refused "--sheet $name"
  [[ $(kind "$name") == "$before" ]] || fail "--sheet $name: was $before, now $(kind "$name")"
  [[ -z $(hidden_files "$work") ]] || fail "--sheet $name left $(hidden_files "$work")"
done

# Refused as --out, left as they were, and nothing made beside them.
for name in plain fifo to-null to-fifo to-plain dangling loop-a plain/sub "${devices[@]}"; do
  before=$(kind "$name")
  run --count 2 --out "$work/$name"
  expect_refused "--out $name"
  [[ $(kind "$name") == "$before" ]] || fail "--out $name: was $before, now $(kind "$name")"
done
[[ ! -e missing ]] || fail "--out through a dangling link made its target"

# A frame name already taken by something else than a regular file: the run
# is refused before any frame is written.
for case in "frame-001.png fifo" "frame-000.png dir" "frame-002.png null-link" \
  "frame-001.png dangling-link"; do
  read -r frame what <<<"$case"
  rm -rf taken && mkdir taken
  case $what in
    fifo) mkfifo "taken/$frame" ;;
    dir) mkdir "taken/$frame" ;;
    null-link) ln -s /dev/null "taken/$frame" ;;
    dangling-link) ln -s nowhere "taken/$frame" ;;
  esac
  before=$(kind "taken/$frame")
  run --count 3 --out "$work/taken"
  expect_refused "$frame as a $what"
  [[ $(kind "taken/$frame") == "$before" ]] || fail "$frame as a $what: now $(kind "taken/$frame")"
  left=$(ls -A taken)
  [[ $left == "$frame" ]] || fail "$frame as a $what: the refused run left '$left'"
done

# Symbolic links to regular files are written through: the final target
# gets the file, written beside it, and every link stays as it was.
run --count 3 --out "$work/frames" --sheet "$work/sheet.png"
((status == 0)) || fail "plain run: status $status ($err)"
for link in to-real to-to-real; do
  echo old >other/real.png
  run --sheet "$work/$link"
  ((status == 0)) || fail "--sheet $link: status $status ($err)"
  [[ $(kind to-real) == "link to other/real.png" && $(kind to-to-real) == "link to to-real" ]] ||
    fail "--sheet $link: the links became $(kind to-real), $(kind to-to-real)"
  cmp -s other/real.png sheet.png || fail "--sheet $link: other/real.png is not the sheet"
  [[ -z $(hidden_files "$work")$(hidden_files other) ]] || fail "--sheet $link left temporary files"
done

mkdir linked
echo old >other/frame-target.png
ln -s ../other/frame-target.png linked/frame-001.png
run --count 3 --out "$work/linked"
((status == 0)) || fail "frame through a link: status $status ($err)"
[[ $(kind linked/frame-001.png) == "link to ../other/frame-target.png" ]] ||
  fail "linked/frame-001.png became $(kind linked/frame-001.png)"
for i in 000 001 002; do
  cmp -s "linked/frame-$i.png" "frames/frame-$i.png" || fail "linked/frame-$i.png is not frame $i"
done
[[ -z $(hidden_files linked)$(hidden_files other) ]] || fail "frame through a link left temporary files"

# A replaced file keeps its permissions, through a link too; a new one gets
# those the umask leaves.
echo old >private.png && chmod 600 private.png
echo old >other/shared.png && chmod 640 other/shared.png
ln -s other/shared.png to-shared
rm -f fresh.png
umask_before=$(umask)
umask 022
for case in "private.png 600" "to-shared 640" "fresh.png 644"; do
  read -r name mode <<<"$case"
  run --sheet "$work/$name"
  ((status == 0)) || fail "--sheet $name: status $status ($err)"
  cmp -s "$name" sheet.png || fail "--sheet $name: not the sheet"
  [[ $(stat -L -c %a "$name") == "$mode" ]] || fail "--sheet $name: mode $(stat -L -c %a "$name"), not $mode"
done
umask "$umask_before"

run --count 2 --out "$work/to-dir"
((status == 0)) || fail "--out to-dir: status $status ($err)"
[[ $(kind to-dir) == "link to dir" ]] || fail "--out to-dir: the link became $(kind to-dir)"
is_png dir/frame-001.png 640 480 || fail "--out to-dir: dir/frame-001.png is not a frame"

echo "frames_paths_test: all passed"
