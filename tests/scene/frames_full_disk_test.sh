#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A full disk reads the same for the frames and for the sheet: "No space
# left on device" after the file's name, one line and exit status 2, and no
# temporary file left. The disk is a tmpfs of 16 KiB mounted in a mount
# namespace of the test's own (as root, or as a user with user namespaces).
#   usage: frames_full_disk_test.sh FRELNA_FRAMES (exits 77, skipped, when no
#   tmpfs can be mounted)
source "$(dirname "$0")/frames_test_lib.sh"

mkdir "$work/disk"
as_mounter=(unshare --mount)
((EUID == 0)) || as_mounter=(unshare --map-root-user --mount)
if ! "${as_mounter[@]}" mount -t tmpfs -o size=16k tmpfs "$work/disk" 2>/dev/null; then
  echo "cannot mount a tmpfs in a namespace of our own: skipped"
  exit 77
fi

# Each case: the file the line names (a pattern: which frame no longer fits
# depends on the size of the filesystem's pages), then what is written. The sheet
# (about 200 KiB) fails inside the encoder's writes; the frames (under 4 KiB
# each) fail when a frame's last bytes are flushed.
# shellcheck disable=SC2016 # expanded in the namespace's shell
"${as_mounter[@]}" bash -c '
  set -u
  tool=$1 disk=$2
  mount -t tmpfs -o size=16k tmpfs "$disk" || exit 3
  misses=0
  check() {
    local named=$1
    shift
    local status=0 err
    err=$("$tool" "$@" 2>&1 >/dev/null) || status=$?
    # shellcheck disable=SC2053 # $named is a pattern
    if [[ $status != 2 || $err != "frelna-frames: cannot write '\''$disk/"$named"'\'': No space left on device" ]]; then
      echo "FAIL: $*: status $status, stderr: $err" >&2
      misses=$((misses + 1))
    fi
    left=$(find "$disk" -name ".*.png.*")
    [[ -z $left ]] || { echo "FAIL: $*: left $left" >&2; misses=$((misses + 1)); }
    rm -rf "${disk:?}"/*
  }
  check sheet.png --sheet "$disk/sheet.png"
  check "frames/frame-[0-9][0-9][0-9].png" --count 40 --out "$disk/frames"
  exit $((misses > 0))
' check "$tool" "$work/disk" || fail "a full disk was not told as such (above)"
echo "frames_full_disk_test: all passed"
