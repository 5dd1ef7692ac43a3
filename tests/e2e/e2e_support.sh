# Shared steps of the end-to-end runs: a virtual display, the game in it with its own save
# folder, screenshots, and the geometry of the painting's grid. Sourced by the run scripts.
# Needs Xvfb, xdotool, xwd and ImageMagick's convert (scripts/bootstrap installs them).
#
# With E2E_WINDOWS=1 the folder given is the packed Windows program (scripts/package-windows):
# Tinterra.exe runs under Wine in a fresh Wine prefix, and the save is read where Windows keeps
# it, in the prefix's AppData\Local.

e2e_skip=77  # ctest's SKIP_RETURN_CODE

e2e_init() {
  bin_dir=$(cd "$1" && pwd)
  for tool in Xvfb xdotool xwd convert od; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is missing, so no virtual display can be driven (scripts/bootstrap installs it)"
      exit $e2e_skip
    fi
  done
  work=$(mktemp -d)
  trap e2e_cleanup EXIT
  # The user's pictures folder, where saved pictures go, is a folder of the run's own.
  export XDG_CONFIG_HOME="$work/config"
  mkdir -p "$XDG_CONFIG_HOME" "$work/pictures"
  echo "XDG_PICTURES_DIR=\"$work/pictures\"" >"$XDG_CONFIG_HOME/user-dirs.dirs"
  if [[ -n ${E2E_WINDOWS:-} ]]; then
    if [[ ! -f "$bin_dir/Tinterra.exe" ]]; then
      echo "SKIPPED: no packed game at $bin_dir (scripts/package-windows packs it)"
      exit $e2e_skip
    fi
    command -v wine >/dev/null || { echo "SKIPPED: wine is missing (scripts/bootstrap installs it)"; exit $e2e_skip; }
    export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    wineboot --init >/dev/null 2>&1
    wineserver -w
    save_dir="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/tinterra"
    pictures_dir="$WINEPREFIX/drive_c/users/$(id -un)/Pictures/Tinterra"
    # The window's outer size is 1280 x 720 at (10, 10): the screen leaves room around it.
    screen_width=1400
  else
    [[ -x "$bin_dir/tinterra" ]] || { echo "no game at $bin_dir/tinterra" >&2; exit 1; }
    export XDG_DATA_HOME="$work/data"
    mkdir -p "$XDG_DATA_HOME"
    save_dir="$XDG_DATA_HOME/tinterra"
    pictures_dir="$work/pictures/Tinterra"
    screen_width=1280
  fi
  display=""
  for n in $(seq 150 199); do
    if [[ ! -e "/tmp/.X$n-lock" && ! -e "/tmp/.X11-unix/X$n" ]]; then display=":$n"; break; fi
  done
  [[ -n "$display" ]] || { echo "SKIPPED: no free X display number"; exit $e2e_skip; }
  Xvfb "$display" -screen 0 "${screen_width}x800x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -e "/tmp/.X11-unix/X${display#:}" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1; then
    echo "SKIPPED: the virtual X server could not be started ($(tail -1 "$work/xvfb.log"))"
    exit $e2e_skip
  fi
  export DISPLAY=$display
}

e2e_cleanup() {
  [[ -n "${game_pid:-}" ]] && kill -9 "$game_pid" 2>/dev/null
  [[ -n ${E2E_WINDOWS:-} ]] && wineserver -k 2>/dev/null
  [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  [[ -n "${E2E_KEEP:-}" ]] && echo "kept $work" || rm -rf "$work"
}

# Starts the game at a route and waits for its window.
e2e_start_game() {
  if [[ -n ${E2E_WINDOWS:-} ]]; then
    TINTERRA_START_ROUTE="$1" wine "$bin_dir/Tinterra.exe" >>"$work/game.log" 2>&1 &
  else
    TINTERRA_START_ROUTE="$1" QT_QPA_PLATFORM=xcb "$bin_dir/tinterra" >>"$work/game.log" 2>&1 &
  fi
  game_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tinterra$' | head -1)
  [[ -n "$window" ]] || { echo "the game's window did not show" >&2; exit 1; }
  # No window manager runs here: the keyboard focus is given by hand.
  xdotool windowfocus --sync "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  window_x=$X
  window_y=$Y
  window_width=$WIDTH
  window_height=$HEIGHT
  sleep "${2:-3}"
}

e2e_stop_game() {
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  game_pid=""
}

# Under Wine the whole Windows session goes with the game, as at a power cut: the next start is
# a fresh boot, where the killed game's process id comes round again.
e2e_kill_game() {
  kill -9 "$game_pid"
  wait "$game_pid" 2>/dev/null
  game_pid=""
  if [[ -n ${E2E_WINDOWS:-} ]]; then
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
  fi
}

e2e_shot() {
  xwd -root -silent | convert xwd:- "png:$1"
}

e2e_key() {
  xdotool key --clearmodifiers "$@"
  sleep 0.15
}

# The picture's rows of cells (of its first frame) from its pix file: "." empty, a character per palette index.
e2e_read_picture() {
  local pix=$1
  # The first frame: the rows after the header up to the blank line before the next frame.
  mapfile -t picture_rows < <(awk 'grid && NF { print; seen = 1; next } grid && seen { exit } /^par / { grid = 1 }' "$pix")
  palette=($(awk '/^palette / { for (i = 2; i <= NF; i++) print $i }' "$pix"))
  columns=${#picture_rows[0]}
  rows=${#picture_rows[@]}
}

# Reads a shipped picture (sets id, pix and the picture's rows) and starts the game at its painting.
e2e_open_picture() {
  id=$1
  pix=$(ls "$bin_dir"/data/assets/mock-cdn/batches/*/"$id"/image.pix | head -1)
  e2e_read_picture "$pix"
  e2e_start_game "/paint/$id" 4
}

# The palette index of a cell, or -1 for an empty one.
e2e_cell() {
  local c=${picture_rows[$2]:$1:1}
  case $c in
    .) echo -1 ;;
    [0-9]) echo $((c)) ;;
    *) echo $(($(printf '%d' "'$c") - 87)) ;;
  esac
}

# Finds the grid on screen: the trimmed content of the middle of the window, with the grid
# fitted and nothing painted yet. Sets grid_x, grid_y (screen pixels of the grid's corner) and
# cell (pixels per cell).
e2e_measure_grid() {
  local shot="$work/measure.png" box
  e2e_shot "$shot"
  # Below the top bar, above the palette, left of the tools.
  box=$(convert "$shot" -crop 1190x540+$((window_x + 4))+$((window_y + 70)) +repage -fuzz 6% -format '%@' info:)
  local w=${box%%x*} rest=${box#*x}
  local h=${rest%%+*} offsets=${rest#*+}
  local ox=${offsets%%+*} oy=${offsets#*+}
  grid_x=$((window_x + 4 + ox))
  grid_y=$((window_y + 70 + oy))
  cell=$(awk -v w="$w" -v c="$columns" 'BEGIN { printf "%.4f", w / c }')
  echo "grid at $grid_x,$grid_y, ${w}x$h pixels, $cell per cell"
}

# Screen position of a point inside a cell, given as fractions of the cell.
e2e_cell_xy() {
  awk -v gx="$grid_x" -v gy="$grid_y" -v s="$cell" -v c="$1" -v r="$2" -v fx="${3:-0.5}" -v fy="${4:-0.5}" \
    'BEGIN { printf "%d %d", gx + (c + fx) * s, gy + (r + fy) * s }'
}

# A brush stroke from the centre of one cell to the centre of another.
e2e_drag() {
  local from to
  read -r fx fy <<<"$(e2e_cell_xy "$1" "$2")"
  read -r tx ty <<<"$(e2e_cell_xy "$3" "$4")"
  xdotool mousemove "$fx" "$fy" mousedown 1
  sleep 0.03
  xdotool mousemove $(((fx + tx) / 2)) $(((fy + ty) / 2))
  sleep 0.03
  xdotool mousemove "$tx" "$ty"
  sleep 0.03
  xdotool mouseup 1
  sleep 0.1
}

e2e_click_cell() {
  read -r x y <<<"$(e2e_cell_xy "$1" "$2")"
  xdotool mousemove "$x" "$y" click 1
  sleep 0.35  # longer than a double tap
}

# The RGB bytes of a screenshot, for reading pixels with od.
e2e_pixels() {
  convert "$1" -depth 8 "rgb:$2"
}

# "R G B" of a screen pixel in a raw screenshot of the screen.
e2e_pixel() {
  od -An -tu1 -j $((($3 * screen_width + $2) * 3)) -N3 "$1" | awk '{ print $1, $2, $3 }'
}

# Whether "R G B" is within 10 of a "#RRGGBB" colour.
e2e_same_colour() {
  local hex=${2#\#}
  read -r r g b <<<"$1"
  awk -v r="$r" -v g="$g" -v b="$b" -v R=$((16#${hex:0:2})) -v G=$((16#${hex:2:2})) -v B=$((16#${hex:4:2})) \
    'function d(a, b) { return a > b ? a - b : b - a } BEGIN { exit !(d(r, R) <= 10 && d(g, G) <= 10 && d(b, B) <= 10) }'
}

# The saved record of a picture, as compact JSON fields: "<cellsDone> <cellCount> <timesFinished> <lastStars> <bestStars>".
e2e_saved_record() {
  local state="$save_dir/state.json"
  [[ -f "$state" ]] || { echo "none"; return; }
  local record
  record=$(grep -o "\"$1\":{[^}]*}" "$state" | head -1)
  [[ -n "$record" ]] || { echo "none"; return; }
  local fields=""
  for key in cellsDone cellCount timesFinished lastStars bestStars; do
    fields+="$(grep -o "\"$key\":[0-9]*" <<<"$record" | head -1 | cut -d: -f2) "
  done
  echo "${fields% }"
}
