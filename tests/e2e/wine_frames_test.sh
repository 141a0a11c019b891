#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build's picture, drawn by Wine's own implementation of the
# drawing calls, against the frames the project's drawing library exports:
# paused by a key release at several points of the cycle, the client area is
# compared with each of the 20 frames and the best match's count of
# differing pixels is printed; each must be at most max_differing_px.
#   wine_frames_test.sh FRELNA.EXE FRELNA_FRAMES
source "$(dirname "$0")/wine_lib.sh"

# The most pixels of the client area (634x436 under Wine's default metrics)
# that may differ from the best-matching frame: the mouth's near-ties and arc
# ends, which gfx/README.md lists (11 per frame when last measured).
max_differing_px=20

e2e_start_desktop
wine_launch "$1"
wine_find_client_area
wine_load_frames "$2"
wine_assert_running "after start"
activate "$frelna_window"

seen=() worst=0 report=()
# Pauses after different run times, so that they land on different frames.
for run_ms in 0 170 330 520 740 910; do
  sleep "$(printf '0.%03d' "$run_ms")"
  xdotool key space
  e2e_settle
  wine_assert_frozen "paused after $run_ms ms"
  wine_best_frame
  echo "paused after $run_ms ms: frame $best_frame, $best_diff px of $((client_w * client_h)) differ"
  report+=("$best_frame:$best_diff")
  seen[best_frame]=1
  ((best_diff > worst)) && worst=$best_diff
  xdotool key space
  e2e_settle
  wine_assert_running "resumed after the pause at $run_ms ms"
done
echo "differing px per paused frame (frame:px): ${report[*]}; worst $worst, at most $max_differing_px allowed"
((${#seen[@]} >= 3)) || fail "the pauses met only frames ${!seen[*]}, not 3 different ones"
((worst <= max_differing_px)) || fail "a frame differs in $worst px, more than $max_differing_px"
