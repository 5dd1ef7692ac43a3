#!/usr/bin/env bash
# The packed Windows program as a family meets it, under Wine in a fresh prefix: it starts and
# shows the Library (and reports that frame when asked to quit after it); a second copy started
# on the same save says so and ends by itself while the first plays on, the save untouched; the
# installer installs silently for the user alone, the installed program starts, and the
# uninstaller removes the program and leaves the child's save in place.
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

# Start-up to the Library's first frame, from the launch of the Windows program.
first_frame() {
  local started output code
  started=$(date +%s%N)
  output=$(TINTERRA_QUIT_AFTER_FIRST_FRAME=1 timeout 120 wine "$1" 2>>"$work/game.log")
  code=$?
  if [[ $code != 0 ]] || ! grep -q '^first frame at ns ' <<<"$output"; then
    fail "$1 did not report its first frame and end with 0 (status $code)"
    return
  fi
  echo "first Library frame of $(basename "$1") after $((($(date +%s%N) - started) / 1000000)) ms, ended with 0"
}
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
  fail "the second copy is still running 36 s after it started"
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
exit $status
