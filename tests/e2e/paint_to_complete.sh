#!/usr/bin/env bash
# A player paints a small shipped picture completely: the game starts at the picture, every
# colour is chosen with its number key, the cells are painted with strokes and taps on the grid,
# the last cell of each colour is found with F first. The game then shows the complete screen
# in place of the painting, and the save holds the finish with its stars.
#   paint_to_complete.sh BIN_DIR   (BIN_DIR holds the tinterra program; E2E_SHOTS=DIR keeps
#   screenshots there, E2E_KEEP=1 keeps the temporary folder)
set -uo pipefail
source "$(dirname "$0")/e2e_support.sh"
e2e_init "$1"
e2e_open_picture heart-08
e2e_measure_grid

shots=${E2E_SHOTS:-$work}
mkdir -p "$shots"
e2e_shot "$shots/start.png"

for ((colour = 0; colour < ${#palette[@]}; colour++)); do
  e2e_key $((colour + 1))
  # The last cell of the colour is left for F.
  last=""
  for ((r = 0; r < rows; r++)); do
    for ((c = 0; c < columns; c++)); do
      [[ $(e2e_cell "$c" "$r") == "$colour" ]] && last="$c $r"
    done
  done
  for ((r = 0; r < rows; r++)); do
    first=-1
    end=-1
    for ((c = 0; c < columns; c++)); do
      [[ $(e2e_cell "$c" "$r") == "$colour" && "$c $r" != "$last" ]] || continue
      ((first < 0)) && first=$c
      end=$c
    done
    ((first < 0)) && continue
    if ((first == end)); then
      e2e_click_cell "$first" "$r"
    else
      e2e_drag "$first" "$r" "$end" "$r"
    fi
  done
  e2e_key f
  sleep 0.6  # the view moves to the found cell (fitted already, so it stays)
  e2e_click_cell $last
  ((colour == 0)) && e2e_shot "$shots/first_colour.png"
done

e2e_shot "$shots/finishing.png"  # the finishing effects play for 1.5 s
sleep 2.5
e2e_shot "$shots/after.png"

status=0
# The complete screen stands where the painting was: the tools at the right edge are gone (the
# complete screen shows its picture in the middle, and only its background at the sides).
spread=$(convert "$shots/after.png" -crop 60x540+$((window_x + 1210))+$((window_y + 80)) +repage \
  -format '%[fx:standard_deviation]' info:)
if awk -v s="$spread" 'BEGIN { exit !(s < 0.1) }'; then  # confetti may cross; the tools spread 0.26
  echo "the complete screen replaced the painting"
else
  echo "FAIL: the painting is still shown 2.5 s after the last cell (spread $spread)"
  status=1
fi

sleep 4  # the stars, then the buttons
e2e_shot "$shots/complete.png"

# "Save picture", left of the middle below the stats; the picture box above it is 36 % of the
# window's height, so a shorter window moves it up.
xdotool mousemove $((window_x + window_width / 2 - 193)) $((window_y + 579 - (720 - window_height) * 36 / 100)) click 1
for _ in $(seq 50); do compgen -G "$pictures_dir/*.png" >/dev/null && break; sleep 0.1; done
saved=$(ls "$pictures_dir"/*.png 2>/dev/null | head -1)
if [[ -n "$saved" && $(head -c 8 "$saved" | od -An -tx1 | tr -d ' ') == 89504e470d0a1a0a ]]; then
  echo "saved picture: $(basename "$saved"), $(identify -format '%wx%h' "$saved")"
else
  echo "FAIL: \"Save picture\" put no PNG in $pictures_dir"
  status=1
fi

e2e_stop_game
read -r done count finished last_stars best_stars <<<"$(e2e_saved_record "$id")"
echo "saved: cellsDone=$done cellCount=$count timesFinished=$finished lastStars=$last_stars bestStars=$best_stars"
if [[ "$done" != "$count" || "$finished" != 1 || "$last_stars" -lt 1 || "$last_stars" -gt 3 ||
  "$best_stars" != "$last_stars" ]]; then
  echo "FAIL: the save does not hold the finish with its stars"
  status=1
fi
exit $status
