#!/usr/bin/env bash
# The Debian packages as a distribution and a player would take them, on a fresh machine:
#   1. scripts/package.sh builds flagrunner, flagrunner-data and flagrunner-server (one build);
#      lintian --pedantic must report no error and no warning on any of the three;
#   2. the three are installed with apt-get; the game starts from its menu entry's command as a
#      plain user, headless and in a window (under Xvfb) whose class is the desktop entry's
#      StartupWMClass, and keeps its data in that user's XDG data folder; a copy of the installed
#      game moved elsewhere still finds its assets; the desktop entry and the metainfo validate
#      and every file the metainfo names exists; the manual pages render without a warning and
#      document every option of --help;
#   3. the server's unit passes systemd-analyze verify; where systemd runs, systemctl starts it,
#      else the unit's ExecStart runs as its user with the packaged configuration (SQLite), in a
#      network of its own; the API answers;
#   4. purging removes everything the packages put on the machine but the players' data (the
#      leaderboard's database and the player's data folder).
# The one build is the package's (GCC, Debian's flags); scripts/fuzz.sh builds the tree with clang.
# It installs packages on this machine (CI's is thrown away after): run it as root.
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$(pwd)"
[ "$(id -u)" -eq 0 ] || { echo "test-packaging: installs packages: run it as root" >&2; exit 1; }
scripts/install-deps.sh
need=()
for p in lintian desktop-file-utils appstream man-db curl xvfb x11-utils xdotool; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
scripts/apt-install.sh "${need[@]+"${need[@]}"}"

work="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
packages=(flagrunner flagrunner-data flagrunner-server)
player=flagrunner-player
unit=/lib/systemd/system/flagrunner-server.service

echo "packaging: building the packages"
scripts/package.sh "$work/debs"
debs=()
for p in "${packages[@]}"; do debs+=("$(ls "$work"/debs/"${p}"_*.deb)"); done
ls "$work"/debs/flagrunner-dbgsym_*.deb >/dev/null  # the game's symbols, split off

echo "packaging: lintian --pedantic"
# Errors and warnings fail; informational and pedantic tags are shown.
lintian --pedantic --display-info --fail-on error,warning "${debs[@]}"

echo "packaging: the game is stripped, in /usr/games; the manual pages are compressed"
dpkg-deb -x "${debs[0]}" "$work/game"
file "$work/game/usr/games/flagrunner" | grep -q ", stripped" ||
  { echo "packaging: /usr/games/flagrunner is not stripped" >&2; exit 1; }
for p in "${packages[@]}"; do
  dpkg-deb -c "$work/debs/${p}_"*.deb | awk '{ print $6 }' | grep '/man/' | grep -v '/$' |
    grep -v '\.gz$' && { echo "packaging: $p has an uncompressed manual page" >&2; exit 1; }
done

echo "packaging: installing the three packages"
# A machine that ran this before still has them: start from none.
apt-get purge -y -q "${packages[@]}" >/dev/null 2>&1 || true
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q --no-install-recommends "${debs[@]}" >"$work/apt.log" ||
  { cat "$work/apt.log" >&2; exit 1; }
for p in "${packages[@]}"; do dpkg-query -L "$p"; done | sort -u >"$work/installed.txt"

echo "packaging: the game from its menu entry's command, as a plain user"
desktop=/usr/share/applications/io.github.flagrunner.FlagRunner.desktop
metainfo=/usr/share/metainfo/io.github.flagrunner.FlagRunner.metainfo.xml
id "$player" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$player"
home="$(getent passwd "$player" | cut -d: -f6)"
command="$(sed -n 's/^Exec=//p' "$desktop")"
# A login shell, with the PATH a user's session has (/usr/games among it).
out="$(runuser -l "$player" -c "$command --headless --frames 60")"
grep -q '^summary .*frames=60$' <<<"$out" || { echo "packaging: no summary: $out" >&2; exit 1; }
[ -d "$home/.local/share/FlagRunner/FlagRunner" ] ||
  { echo "packaging: no data folder in $home/.local/share" >&2; exit 1; }
runuser -l "$player" -c "XDG_DATA_HOME=\$HOME/xdg $command --version --verbose" >"$work/report"
grep -q "^data folder: $home/xdg/FlagRunner/FlagRunner" "$work/report" &&
  grep -q "^assets folder: /usr/share/flagrunner$" "$work/report" ||
  { echo "packaging: --version --verbose names the wrong folders:" >&2; cat "$work/report" >&2
    exit 1; }
echo "packaging: it starts as $player, its data in \$XDG_DATA_HOME"

echo "packaging: in a window, whose class is the desktop entry's StartupWMClass"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
runuser -l "$player" -c "DISPLAY=$display SDL_AUDIODRIVER=dummy $command --frames 180" \
  >"$work/window.log" 2>&1 &
game_pid=$!
window=""
for _ in $(seq 100); do
  window="$(DISPLAY="$display" xdotool search --name '^Flag Runner$' 2>/dev/null | head -n 1)" &&
    [ -n "$window" ] && break
  sleep 0.1
done
class="$(DISPLAY="$display" xprop -id "${window:-0}" WM_CLASS 2>/dev/null || true)"
wait "$game_pid" || { cat "$work/window.log" >&2; kill "$xvfb_pid"; exit 1; }
kill "$xvfb_pid"
wm_class="$(sed -n 's/^StartupWMClass=//p' "$desktop")"
[ "$wm_class" = "$(basename "$desktop" .desktop)" ]  # Wayland's app id is the desktop ID
[[ "$class" == *"\"$wm_class\"" ]] ||
  { echo "packaging: the window's class is '$class', not $wm_class" >&2; exit 1; }
echo "packaging: $class"

echo "packaging: a copy of the installed game, moved, with no source tree or build beside it"
mkdir -p "$work/moved/games" "$work/moved/share"
cp /usr/games/flagrunner "$work/moved/games/"
cp -r /usr/share/flagrunner "$work/moved/share/"
for folder in / "$work" "$HOME"; do
  out="$(cd "$folder" && FLAGRUNNER_DATA_DIR="$work/data" "$work/moved/games/flagrunner" \
    --headless --frames 60 2>"$work/err")" || {
    echo "packaging: the moved game failed from $folder:" >&2
    cat "$work/err" >&2
    exit 1
  }
  grep -q '^summary .*frames=60$' <<<"$out" || { echo "packaging: no summary: $out" >&2; exit 1; }
done

echo "packaging: the desktop entry, the metainfo and the manual pages"
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
python3 tests/packaging/metainfo_files.py "$metainfo" /usr "$repo"
for page in /usr/share/man/man6/flagrunner.6.gz /usr/share/man/man8/flagrunner-server.8.gz; do
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || { echo "packaging: $page: $warnings" >&2; exit 1; }
done
python3 tests/packaging/man_covers_help.py /usr/games/flagrunner \
  /usr/share/man/man6/flagrunner.6.gz
python3 tests/packaging/man_covers_help.py /usr/sbin/flagrunner-server \
  /usr/share/man/man8/flagrunner-server.8.gz

echo "packaging: the server's unit, user and configuration"
systemd-analyze verify "$unit"
systemd-analyze security --offline=true "$unit" 2>/dev/null | tail -n 1 || true
getent passwd flagrunner-server | grep -q ':/var/lib/flagrunner-server:'
[ "$(stat -c %U:%a /var/lib/flagrunner-server)" = "flagrunner-server:750" ]
[ "$(stat -c %U:%a /etc/flagrunner-server/server.conf)" = "root:600" ]
# A short game of the player's, which the server must verify (its assets, its confinement).
runuser -l "$player" -c "flagrunner --headless --no-draw --scene Game --one-game \
  --record game.replay" >/dev/null 2>&1
replay="$home/game.replay"
submit=(curl -s -H 'Content-Type: application/octet-stream' --data-binary "@$replay")
if [ -d /run/systemd/system ]; then
  systemctl restart flagrunner-server
  set -a; . /etc/flagrunner-server/server.conf; set +a
  port="$(sed -n 's/.*--port \([0-9]*\).*/\1/p' <<<"$FLAGRUNNER_SERVER_OPTIONS")"
  for _ in $(seq 100); do curl -sf "http://127.0.0.1:$port/api/build" && break; sleep 0.1; done
  "${submit[@]}" "http://127.0.0.1:$port/api/scores?initials=PKG" >"$work/submit.json"
  curl -sf "http://127.0.0.1:$port/api/scores" | grep -q '^\[' ||
    { journalctl -u flagrunner-server | tail >&2; exit 1; }
  systemctl stop flagrunner-server
else
  # No systemd here: the unit's command, with its environment file, as its user, in a network
  # namespace of its own (the packaged port may be taken on this machine).
  exec_start="$(sed -n 's/^ExecStart=//p' "$unit")"
  env_file="$(sed -n 's/^EnvironmentFile=-\{0,1\}//p' "$unit")"
  user="$(sed -n 's/^User=//p' "$unit")"
  cat >"$work/server.sh" <<EOF
set -eu
ip link set lo up
set -a; . "$env_file"; set +a
port="\$(printf '%s\n' "\$FLAGRUNNER_SERVER_OPTIONS" | sed -n 's/.*--port \([0-9]*\).*/\1/p')"
runuser -u "$user" -- $exec_start >"$work/server.log" 2>&1 &
pid=\$!
for _ in \$(seq 100); do
  curl -sf "http://127.0.0.1:\$port/api/build" >"$work/build.json" && break
  kill -0 \$pid 2>/dev/null || break
  sleep 0.1
done
curl -s -H 'Content-Type: application/octet-stream' --data-binary "@$replay" \
  "http://127.0.0.1:\$port/api/scores?initials=PKG" >"$work/submit.json" || true
curl -sf "http://127.0.0.1:\$port/api/scores" >"$work/scores.json" || true
kill -TERM \$pid
wait \$pid
EOF
  unshare --net bash "$work/server.sh" || true
  grep -q '"build"' "$work/build.json" 2>/dev/null && grep -q '^\[' "$work/scores.json" || {
    echo "packaging: the server did not answer:" >&2; cat "$work/server.log" >&2; exit 1; }
  grep -q "listening on .*(SQLite" "$work/server.log"
fi
grep -q '"initials":"PKG".*"score":' "$work/submit.json" || {
  echo "packaging: the server did not take the player's game: $(cat "$work/submit.json")" >&2
  cat "$work/server.log" >&2 2>/dev/null; exit 1; }
[ "$(stat -c %U /var/lib/flagrunner-server/scores.db)" = flagrunner-server ]
echo "packaging: the server ran as its unit says, on SQLite in /var/lib/flagrunner-server," \
  "and verified the player's game: $(cat "$work/submit.json")"

echo "packaging: purging"
touch "$home/.local/share/FlagRunner/FlagRunner/kept"
apt-get purge -y -q "${packages[@]}" >"$work/apt.log" || { cat "$work/apt.log" >&2; exit 1; }
left=()
while read -r path; do
  [ -d "$path" ] && continue  # folders others share (/usr, /etc, /lib ...)
  [ -e "$path" ] || [ -L "$path" ] && left+=("$path")
done <"$work/installed.txt"
for path in /etc/flagrunner-server /var/lib/flagrunner-server/verify /usr/share/flagrunner \
  /etc/systemd/system/multi-user.target.wants/flagrunner-server.service; do
  [ -e "$path" ] || [ -L "$path" ] && left+=("$path")
done
[ ${#left[@]} -eq 0 ] || { echo "packaging: purging left ${left[*]}" >&2; exit 1; }
kept="$home/.local/share/FlagRunner/FlagRunner/kept"
[ -f /var/lib/flagrunner-server/scores.db ] && [ -f "$kept" ] ||
  { echo "packaging: purging took the players' data" >&2; exit 1; }
echo "packaging: purged; the leaderboard's database and the player's data folder are kept"

echo "packaging: all passed"
