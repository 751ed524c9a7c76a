# Sourced by the Windows checks that use Torvane as a user would: a private
# X server and a fresh Wine prefix in a folder of the build, both ended when
# the script exits. Expects `fail` to be defined; sets DISPLAY, WINEPREFIX
# and `user_folder` (the Windows user's profile folder in the prefix).
#
#   start_wine_desktop <work folder>

start_wine_desktop() {
  local work=$1 display_file
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  trap stop_wine_desktop EXIT
  # Xvfb picks a free display number and writes it to fd 3. Without -noreset
  # it would restart when its last client leaves.
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$display_file" \
    >/dev/null 2>&1 &
  wine_desktop_xvfb=$!
  for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    kill -0 "$wine_desktop_xvfb" 2>/dev/null || fail "Xvfb did not start"
    sleep 0.1
  done
  [ -s "$display_file" ] || fail "Xvfb gave no display number"
  export DISPLAY=":$(cat "$display_file")"
  rm -f "$display_file"

  # Fonts and title bars drawn by Wine itself, as scripts/wine-run makes them.
  "$(dirname "${BASH_SOURCE[0]}")/wine-run" --prepare "$work" || fail "no Wine prefix"
  user_folder=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public |
    head -1)
  [ -d "$user_folder/AppData/Roaming" ] || fail "the Wine prefix has no roaming application-data folder"
}

stop_wine_desktop() {
  timeout 30 wineserver -k 2>/dev/null || true
  [ -z "${wine_desktop_xvfb:-}" ] || kill "$wine_desktop_xvfb" 2>/dev/null || true
}
