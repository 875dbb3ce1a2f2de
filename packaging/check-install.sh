#!/usr/bin/env bash
# Installs the build into a scratch prefix, checks what landed there, and starts the installed
# game headless for a few frames from another working directory: it must take its resources from
# the prefix, not from the source tree it was built in.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

app_id=org.snowballarena.snowball
for f in games/snowball share/snowball/resources/Configs/AppConfig share/snowball/resources/Lang/en \
         share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
         share/icons/hicolor/16x16/apps/$app_id.png share/icons/hicolor/512x512/apps/$app_id.png \
         share/doc/snowball/copyright share/doc/snowball/changelog.gz share/man/man6/snowball.6.gz; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done

source "$(dirname "$0")/start-installed.sh"
start_installed "$prefix/games/snowball" "$prefix/share/snowball/resources" "$scratch"
