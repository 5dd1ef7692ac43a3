#!/usr/bin/env bash
# The game is killed (SIGKILL) halfway through a painting and started again: every cell painted
# by a stroke that ended more than 2 seconds before the kill is back, in the save and on screen.
#   paint_then_kill.sh BIN_DIR   (E2E_SHOTS=DIR keeps the screenshots, E2E_KEEP=1 the folder)
set -uo pipefail
source "$(dirname "$0")/e2e_support.sh"
e2e_init "$1"
id=heart-08
pix=$(ls "$bin_dir"/data/assets/mock-cdn/batches/*/"$id"/image.pix | head -1)
e2e_read_picture "$pix"
e2e_start_game "/paint/$id" 4
e2e_key s  # sparkle off: the painted cells show their plain colours
e2e_measure_grid
shots=${E2E_SHOTS:-$work}
mkdir -p "$shots"

# One stroke per row of each colour, in palette order; every stroke's cells in `stroked`.
strokes=()
for ((colour = 0; colour < ${#palette[@]}; colour++)); do
  for ((r = 0; r < rows; r++)); do
    first=-1
    end=-1
    for ((c = 0; c < columns; c++)); do
      [[ $(e2e_cell "$c" "$r") == "$colour" ]] || continue
      ((first < 0)) && first=$c
      end=$c
    done
    ((first >= 0)) && strokes+=("$colour $r $first $end")
  done
done
half=$((${#strokes[@]} / 2))

paint_stroke() {
  read -r colour r first end <<<"$1"
  [[ "$colour" != "${selected:-}" ]] && e2e_key $((colour + 1)) && selected=$colour
  if ((first == end)); then e2e_click_cell "$first" "$r"; else e2e_drag "$first" "$r" "$end" "$r"; fi
}

for ((i = 0; i < half; i++)); do paint_stroke "${strokes[$i]}"; done
safe=$half  # strokes that ended more than 2 seconds before the kill
sleep 2.2
for ((i = half; i < half + 3 && i < ${#strokes[@]}; i++)); do paint_stroke "${strokes[$i]}"; done
e2e_kill_game
echo "killed after $((i)) strokes, $safe of them more than 2 s before"

# Cells of the strokes before the checkpoint.
expect=()
for ((i = 0; i < safe; i++)); do
  read -r colour r first end <<<"${strokes[$i]}"
  for ((c = first; c <= end; c++)); do [[ $(e2e_cell "$c" "$r") == "$colour" ]] && expect+=("$c $r $colour"); done
done

status=0
read -r done count _ <<<"$(e2e_saved_record "$id")"
echo "saved after the kill: cellsDone=$done of $count, at least ${#expect[@]} expected"
if [[ "$done" == none || "$done" -lt ${#expect[@]} ]]; then
  echo "FAIL: the save lost cells painted more than 2 s before the kill"
  status=1
fi

e2e_start_game "/paint/$id" 4
e2e_shot "$shots/restarted.png"
e2e_pixels "$shots/restarted.png" "$work/restarted.rgb"
missing=0
for entry in "${expect[@]}"; do
  read -r c r colour <<<"$entry"
  read -r x y <<<"$(e2e_cell_xy "$c" "$r" 0.2 0.2)"
  pixel=$(e2e_pixel "$work/restarted.rgb" "$x" "$y")
  e2e_same_colour "$pixel" "${palette[$colour]}" || { missing=$((missing + 1)); echo "cell $c,$r shows $pixel, not ${palette[$colour]}"; }
done
# A cell that no stroke reached shows its grey, not its colour.
read -r colour r first end <<<"${strokes[-1]}"
read -r x y <<<"$(e2e_cell_xy "$end" "$r" 0.2 0.2)"
if e2e_same_colour "$(e2e_pixel "$work/restarted.rgb" "$x" "$y")" "${palette[$colour]}"; then
  echo "FAIL: a cell that was never painted shows its colour"
  status=1
fi
if ((missing > 0)); then
  echo "FAIL: $missing painted cells did not come back on screen"
  status=1
else
  echo "all ${#expect[@]} cells painted before the checkpoint are back on screen"
fi
e2e_stop_game
exit $status
