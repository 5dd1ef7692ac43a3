#!/usr/bin/env bash
# The game as a family installs it: the build installed into a scratch prefix (laid out as the
# Debian package lays it out under /usr), its menu entry, description and icons checked, and the
# installed program started by the menu's Exec line in a virtual display, from a working folder
# outside the tree: it shows its first frame, saves in the user's folder and writes nothing into
# the tree it was installed in.
#   linux_install.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
skip=77  # ctest's SKIP_RETURN_CODE
for tool in xvfb-run desktop-file-validate appstreamcli strace identify; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is missing (scripts/bootstrap installs it)"; exit $skip; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix with space"
app_id=org.tinterra.Tinterra
status=0
fail() { echo "FAIL: $*"; status=1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }

desktop="$prefix/share/applications/$app_id.desktop"
desktop-file-validate "$desktop" || fail "the menu entry is not valid"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "the description is not valid"
grep -q '^Comment\[de\]=Pixelbilder nach Zahlen malen$' "$desktop" || fail "the menu entry has no German comment"
for size in 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [[ $(identify -format '%wx%h' "$icon" 2>/dev/null) == "${size}x${size}" ]] || fail "no ${size} px icon"
done
[[ -s "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" ]] || fail "no scalable icon"

# The tree as installed, to compare with after the run.
listing() { (cd "$prefix" && find . -printf '%p %s %T@ %m\n' | sort); }
listing >"$work/before"

exec_line=$(sed -n 's/^Exec=//p' "$desktop")
mkdir -p "$work/elsewhere" "$work/home"
(
  cd "$work/elsewhere" || exit 1
  # The menu runs the Exec line with the install's bin folder on the PATH.
  HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CACHE_HOME="$work/home/cache" \
    PATH="$prefix/bin:$PATH" TINTERRA_QUIT_AFTER_FIRST_FRAME=1 \
    timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" \
    strace -f -qq -e trace=open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat \
    -o "$work/trace" $exec_line >"$work/out.log" 2>&1
)
code=$?
[[ $code == 0 ]] || fail "the installed game ended with $code: $(tail -5 "$work/out.log")"
grep -q "first frame at" "$work/out.log" || fail "the installed game reported no first frame"
[[ -f "$work/home/data/tinterra/state.json" ]] || fail "the game kept no save in the user's folder"

listing >"$work/after"
diff "$work/before" "$work/after" >"$work/changes" || fail "the install tree changed: $(head -5 "$work/changes")"
# Every file of the tree it opened, it opened to read.
grep -F "\"$prefix" "$work/trace" | grep -E 'O_WRONLY|O_RDWR|O_CREAT|mkdir|rename|unlink|creat\(' \
  >"$work/writes"
[[ ! -s "$work/writes" ]] || fail "the game tried to write into its install tree: $(head -3 "$work/writes")"
opened=$(grep -cF "\"$prefix" "$work/trace")
((opened > 0)) || fail "the trace saw none of the install tree's files opened"
echo "opened $opened times under the install tree, all to read"
[[ $status == 0 ]] && echo "the installed game started from its menu entry and left its tree as it was"
exit $status
