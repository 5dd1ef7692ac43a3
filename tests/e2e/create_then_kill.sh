#!/usr/bin/env bash
# A photo dragged from another program onto the game's window becomes a picture: the create
# screen opens with it, "Create" keeps it and opens its painting, a few strokes are painted and
# the game is killed (SIGKILL). Started again, the picture is in "My pictures" and opens with
# its painted cells back.
#   create_then_kill.sh BIN_DIR   (E2E_SHOTS=DIR keeps the screenshots, E2E_KEEP=1 the folder)
set -uo pipefail
source "$(dirname "$0")/e2e_support.sh"
e2e_init "$1"
shots=${E2E_SHOTS:-$work}
mkdir -p "$shots"
[[ -x "$bin_dir/e2e_drag_source" ]] || { echo "no drag source at $bin_dir/e2e_drag_source" >&2; exit 1; }
creations="$XDG_DATA_HOME/tinterra/creations"

photo="$work/photo.png"
convert -size 360x240 xc:skyblue -fill gold -draw "circle 180,110 180,50" \
  -fill forestgreen -draw "rectangle 0,180 360,240" -fill white -draw "ellipse 70,60 50,22 0,360" "$photo"

e2e_start_game /library 4

# Press on the drag source, carry the photo over to the middle of the game and let go.
"$bin_dir/e2e_drag_source" "$photo" >"$work/drag.log" 2>&1 &
drag_pid=$!
source_window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Drag source$' | head -1)
[[ -n "$source_window" ]] || { echo "FAIL: the drag source did not show"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$source_window")"
xdotool mousemove $((X + 80)) $((Y + 80)) mousedown 1
sleep 0.4
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove $((X + 80 - step * 60)) $((Y + 80 - step * 25))
  sleep 0.1
done
xdotool mousemove $((window_x + 640)) $((window_y + 360))
sleep 0.4
xdotool mouseup 1
for _ in $(seq 50); do kill -0 "$drag_pid" 2>/dev/null || break; sleep 0.1; done
kill "$drag_pid" 2>/dev/null
echo "drag source: $(cat "$work/drag.log")"
sleep 3  # the photo is read and its picture made
e2e_shot "$shots/create.png"

# "Create": the last button of the choices, at the bottom right of the content.
xdotool mousemove $((window_x + 980)) $((window_y + 669)) click 1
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

# The Library shows it in "My pictures"; its tile opens the painting with the cells back.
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
