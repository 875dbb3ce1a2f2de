#!/usr/bin/env bash
# Takes the README's pictures of the installed game in its window on a desktop: installs the build
# into a scratch prefix, starts a virtual X display, runs the installed game there as a player would
# start it, and dumps the whole screen: the title, then a match the bot plays.
#   bash packaging/desktop-screenshots.sh build docs
set -euo pipefail
build=$1
out=${2:-docs}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$scratch"; }
trap cleanup EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null

Xvfb -displayfd 3 -screen 0 1000x1100x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$scratch/display")
# play [ARGS...]: starts the installed game in the background.
play() {
  XDG_STATE_HOME=$scratch/state SDL_AUDIODRIVER=dummy "$scratch/prefix/games/snowball" \
    --seed 4 --data-dir "$scratch/data" --no-vsync "$@" &
  game=$!
  pids+=($game)
}
shoot() { sleep "$1"; xwd -root -silent > "$scratch/shot.xwd"; python3 "$here/xwd2png.py" "$scratch/shot.xwd" "$2"; echo "$2"; }
play
shoot 4 "$out/screenshot-desktop-title.png"
kill "$game"; wait "$game" 2>/dev/null || true
play --autoplay
shoot 14 "$out/screenshot-desktop-match.png"
