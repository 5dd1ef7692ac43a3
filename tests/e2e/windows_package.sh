#!/usr/bin/env bash
# The packed Windows program as a family meets it, under Wine in a fresh prefix: it starts and
# shows the Library (and reports that frame when asked to quit after it); a second copy started
# on the same save says so and ends by itself while the first plays on, the save untouched; the
# installer installs silently for the user alone, the installed program starts, and the
# uninstaller removes the program and leaves the child's save in place. A copy in a long folder
# with spaces and letters beyond ASCII plays for a user whose folder has them too. The program
# never writes next to itself.
#   windows_package.sh PACKAGE_DIR SETUP_EXE   (E2E_WINDOWS=1; E2E_SHOTS=DIR keeps screenshots)
set -uo pipefail
source "$(dirname "$0")/e2e_support.sh"
e2e_init "$1"
setup=$2
shots=${E2E_SHOTS:-$work}
mkdir -p "$shots"
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

# Whether a window of the game is shown.
game_window_shown() {
  [[ -n $(xdotool search --onlyvisible --name '^Tinterra$' 2>/dev/null | head -1) ]]
}

# Start-up to the Library's first frame, from the launch of the Windows program, which then
# closes its window and ends with 0. Under Wine its process sometimes lingers after the window
# has gone (the exit hang the README describes); that is reported and cut short, once the save's
# lock is seen to be let go: a lingering process keeps nobody's save.
first_frame() {
  local started out pid shown code
  started=$(date +%s%N)
  out="$work/first-frame.out"
  : >"$out"
  TINTERRA_QUIT_AFTER_FIRST_FRAME=1 wine "$1" >"$out" 2>>"$work/game.log" &
  pid=$!
  for _ in $(seq 1200); do
    grep -q '^first frame at ns ' "$out" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q '^first frame at ns ' "$out"; then
    fail "$1 did not report its first frame"
    wineserver -k
    return
  fi
  shown=$((($(date +%s%N) - started) / 1000000))
  for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    game_window_shown && fail "$1 kept its window after its first frame"
    [[ -e "$save_dir/tinterra.lock" ]] && fail "$1 lingers holding the save's lock"
    echo "first Library frame of $(basename "$1") after $shown ms; window closed, lock let go, the process lingered (Wine's exit hang) and was ended"
    wineserver -k
    wait "$pid" 2>/dev/null
    return
  fi
  wait "$pid"
  code=$?
  [[ $code == 0 ]] || fail "$1 ended with $code"
  echo "first Library frame of $(basename "$1") after $shown ms, ended with $code"
}
touch "$work/before-runs"
first_frame "$bin_dir/Tinterra.exe"
first_frame "$bin_dir/Tinterra.exe"  # the save now exists, Wine is warm
[[ -f "$save_dir/state.json" ]] || fail "no save at $save_dir"

# A second copy on the same save.
e2e_start_game /library 4
e2e_shot "$shots/first_copy.png"
before=$(md5sum "$save_dir/state.json")
wine "$bin_dir/Tinterra.exe" >>"$work/game.log" 2>&1 &
second=$!
sleep 6
e2e_shot "$shots/second_copy.png"
for _ in $(seq 300); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$second" 2>/dev/null; then
  # Two windows of the game while the second still runs; one once it has closed its own.
  if [[ $(xdotool search --onlyvisible --name '^Tinterra$' 2>/dev/null | wc -l) -gt 1 ]]; then
    fail "the second copy is still open 36 s after it started"
  else
    echo "the second copy closed its window by itself; its process lingered (Wine's exit hang)"
  fi
  kill -9 "$second"
else
  echo "the second copy ended by itself"
fi
kill -0 "$game_pid" 2>/dev/null || fail "the first copy is gone"
[[ $(md5sum "$save_dir/state.json") == "$before" ]] || fail "the second copy changed the save"
e2e_stop_game
wineserver -w

# The installer, silently, for this user.
if [[ ! -f $setup ]]; then
  fail "no installer at $setup"
  exit $status
fi
user_dir="$WINEPREFIX/drive_c/users/$(id -un)"
installed="$user_dir/AppData/Local/Programs/Tinterra"
timeout 300 wine "$setup" /S >>"$work/game.log" 2>&1 || fail "the installer failed (status $?)"
wineserver -w
[[ -f "$installed/Tinterra.exe" ]] || fail "nothing installed in $installed"
link="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tinterra.lnk"
[[ -f "$link" ]] && echo "Start menu entry: $(basename "$link")" || fail "no Start menu entry"
first_frame "$installed/Tinterra.exe"

# The uninstaller copies itself away and runs from there: the folder empties shortly after.
timeout 120 wine "$installed/Uninstall.exe" /S >>"$work/game.log" 2>&1
wineserver -w
for _ in $(seq 100); do [[ -e "$installed" ]] || break; sleep 0.1; done
[[ -e "$installed" ]] && fail "the uninstaller left $(ls "$installed" | head -3 | tr '\n' ' ')"
[[ -e "$link" ]] && fail "the uninstaller left the Start menu entry"
[[ -f "$save_dir/state.json" ]] && echo "uninstalled; the save is still there" || fail "the uninstaller took the save"

written=$(find "$bin_dir" -newer "$work/before-runs" | head -3)
[[ -z $written ]] && echo "nothing was written beside the program" || fail "written beside the program: $written"

# Spaces, apostrophes, accents and CJK in the program's folder and in the user's.
export LANG=C.UTF-8
elsewhere="$work/Zoë's Spiele – ñandú 日本/$(printf 'Ordner%.0s' {1..12})/Program Files Ünïcode"
mkdir -p "$elsewhere" && cp -r "$bin_dir" "$elsewhere/Tinterra"
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' /v 'Local AppData' \
  /t REG_EXPAND_SZ /d 'C:\users\Zoë Ünal 日本\AppData\Local' /f >>"$work/game.log" 2>&1
wineserver -w
first_frame "$elsewhere/Tinterra/Tinterra.exe"
[[ -f "$WINEPREFIX/drive_c/users/Zoë Ünal 日本/AppData/Local/tinterra/state.json" ]] &&
  echo "the save is in the user's folder beyond ASCII" || fail "no save in the user's folder beyond ASCII"
exit $status
