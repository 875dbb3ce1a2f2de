# start_installed BINARY RESOURCES SCRATCH: runs an installed game headless for 30 frames from an
# unrelated working directory, with nothing pointing it at resources, and checks that it ran to the
# end with RESOURCES as its resources folder.
start_installed() {
  local binary=$1 resources=$2 scratch=$3
  mkdir -p "$scratch/elsewhere"
  local log=$scratch/run.log
  (cd "$scratch/elsewhere" && env -u SNOWBALL_RESOURCES XDG_STATE_HOME="$scratch/state" \
     "$binary" --headless --frames 30 --data-dir "$scratch/data" --verbose >"$log" 2>&1) \
    || { cat "$log"; echo "the installed game failed"; return 1; }
  grep -qxF "resources: $resources" "$log" \
    || { cat "$log"; echo "the installed game did not take its resources from $resources"; return 1; }
  grep -qxF "state: Title" "$log" || { cat "$log"; echo "the installed game never reached the title"; return 1; }
  echo "started $binary with resources from $resources"
}
