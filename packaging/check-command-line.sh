#!/usr/bin/env bash
# The game binary as a person at the command line meets it: --help gives an example of every
# option, bad input gets a clear error, no display points to --headless, the console stays quiet
# unless --verbose, and the log file gets every line.
set -euo pipefail
game=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_STATE_HOME=$scratch/state
fail() { echo "FAIL: $*"; exit 1; }

help=$("$game" --help)
examples=$(sed -n '/^Examples:/,$p' <<<"$help")
[ -n "$examples" ] || fail "--help has no examples"
for option in $(grep -oE '^ +(-[a-z],)?--[a-z-]+' <<<"$help" | grep -oE -- '--[a-z-]+' | grep -vx -- '--help'); do
  grep -qE -- "$option( |\$)" <<<"$examples" || fail "--help gives no example of $option"
done

run() { # run EXPECTED_STATUS ARGS...: runs the game, keeping its stdout and stderr apart
  local expected=$1; shift
  local status=0
  "$@" >"$scratch/out" 2>"$scratch/err" || status=$?
  [ "$status" = "$expected" ] || { cat "$scratch/out" "$scratch/err"; fail "$* exited with $status, not $expected"; }
}

for option in --data-dir --resources --log-file; do
  run 2 "$game" --headless --frames 1 "$option" ""
  grep -qF -- "$option needs" "$scratch/err" || fail "$option \"\" is not refused clearly: $(cat "$scratch/err")"
done

# Several times: this exit comes while the stores' keys are still being derived on worker threads,
# and a race there shows only now and then.
for attempt in 1 2 3 4 5 6 7 8; do
  run 1 env -u DISPLAY -u WAYLAND_DISPLAY "$game" --frames 1 --data-dir "$scratch/data"
  grep -q 'no display' "$scratch/err" && grep -qF -- '--headless' "$scratch/err" \
    || fail "no display is not reported with a pointer to --headless: $(cat "$scratch/err")"
done

run 0 "$game" --headless --frames 30 --data-dir "$scratch/data"
[ ! -s "$scratch/out" ] || fail "the default console is not quiet: $(cat "$scratch/out")"
grep -qx '.*Z state: Title' "$XDG_STATE_HOME/snowball/snowball.log" || fail "the log file lacks the game's lines"
run 0 "$game" --headless --frames 30 --data-dir "$scratch/data" --verbose
grep -qx 'state: Title' "$scratch/out" || fail "--verbose does not show the game's lines"
echo "command line: help, errors, quiet console, log file all as expected"
