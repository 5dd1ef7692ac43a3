#!/usr/bin/env bash
# A photo picked in the file dialog of the create screen becomes a picture: "Create" keeps it
# and opens its painting, a few cells are painted and the game is killed (SIGKILL). Started again, the picture is in "My pictures" and opens with
# its painted cells back.
#   create_then_kill.sh BIN_DIR   (E2E_SHOTS=DIR keeps the screenshots, E2E_KEEP=1 the folder)
set -uo pipefail
source "$(dirname "$0")/e2e_support.sh"
e2e_init "$1"
shots=${E2E_SHOTS:-$work}
mkdir -p "$shots"
creations="$save_dir/creations"

photo="$work/photo.png"
convert -size 360x240 xc:skyblue -fill gold -draw "circle 180,110 180,50" \
  -fill forestgreen -draw "rectangle 0,180 360,240" -fill white -draw "ellipse 70,60 50,22 0,360" "$photo"

e2e_start_game /library 4

# The Library's create card, then "Pick a photo": the path is typed into the file dialog.
xdotool mousemove $((window_x + 1208)) $((window_y + 290)) click 1
sleep 1.5
xdotool mousemove $((window_x + 639)) $((window_y + 443)) click 1
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pick a photo$' | head -1)
[[ -n "$dialog" ]] || { echo "FAIL: the file dialog did not show"; exit 1; }
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool type --delay 20 "$photo"
xdotool key Return
xdotool windowfocus --sync "$window"
sleep 3  # the photo is read and its picture made
e2e_shot "$shots/create.png"

# "Create": the last button of the choices, at the bottom right of the content.
xdotool mousemove $((window_x + 894)) $((window_y + 669)) click 1
for _ in $(seq 50); do compgen -G "$creations/*.pix" >/dev/null && break; sleep 0.1; done
pix=$(ls "$creations"/*.pix 2>/dev/null | head -1)
[[ -n "$pix" ]] || { echo "FAIL: no picture was kept in $creations"; exit 1; }
id=$(basename "$pix" .pix)
echo "kept $id"
sleep 2  # the painting slides up
e2e_read_picture "$pix"
e2e_key s  # sparkle off: the painted cells show their plain colours
e2e_measure_grid

# A few strokes of the first colour along its rows.
painted=()
e2e_key 1
for ((r = 0; r < rows && ${#painted[@]} < 12; r++)); do
  for ((c = 0; c < columns; c++)); do
    if [[ $(e2e_cell "$c" "$r") == 0 ]]; then
      e2e_click_cell "$c" "$r"
      painted+=("$c $r")
      break
    fi
  done
done
sleep 2.2  # past the save throttle
e2e_shot "$shots/painted.png"
e2e_kill_game

status=0
read -r done count _ <<<"$(e2e_saved_record "$id")"
echo "saved after the kill: cellsDone=$done of $count, ${#painted[@]} painted"
if [[ "$done" == none || "$done" -lt ${#painted[@]} ]]; then
  echo "FAIL: the painting of the created picture was not saved"
  status=1
fi

# The Library shows it in "My pictures" (under the create card and the resume card); its tile
# opens the painting with the cells back.
my_pictures_x=84
my_pictures_y=560
e2e_start_game /library 4
e2e_shot "$shots/library.png"
xdotool mousemove $((window_x + my_pictures_x)) $((window_y + my_pictures_y)) click 1
sleep 2
e2e_shot "$shots/reopened.png"
e2e_pixels "$shots/reopened.png" "$work/reopened.rgb"
missing=0
for entry in "${painted[@]}"; do
  read -r c r <<<"$entry"
  read -r x y <<<"$(e2e_cell_xy "$c" "$r" 0.2 0.2)"
  pixel=$(e2e_pixel "$work/reopened.rgb" "$x" "$y")
  e2e_same_colour "$pixel" "${palette[0]}" || { missing=$((missing + 1)); echo "cell $c,$r shows $pixel, not ${palette[0]}"; }
done
if ((missing > 0)); then
  echo "FAIL: $missing painted cells of the created picture did not come back"
  status=1
else
  echo "the created picture opened from My pictures with its ${#painted[@]} painted cells"
fi
e2e_stop_game
exit $status
