#!/usr/bin/env bash
# Builds the .deb with CPack, checks its control fields and its contents, has lintian check it
# (no error and no warning may remain), then unpacks it into a scratch folder and starts the game
# from there.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >/dev/null
deb=$(ls "$scratch"/out/snowball_*.deb)
echo "built $(basename "$deb")"
dpkg-deb -I "$deb"

field() { dpkg-deb -f "$deb" "$1"; }
expect_field() {
  [[ "$(field "$1")" =~ $2 ]] || { echo "control field $1 is '$(field "$1")', expected /$2/"; exit 1; }
}
expect_field Package '^snowball$'
expect_field Version '^[0-9]+\.[0-9]+\.[0-9]+$'
expect_field Architecture "^$(dpkg --print-architecture)\$"
expect_field Section '^games$'
expect_field Maintainer '<.+@.+>'
expect_field Depends 'libsdl2-2\.0-0'
expect_field Depends 'libbullet'
expect_field Depends 'libcurl4'
expect_field Depends 'libsdl2-mixer-2\.0-0'
expect_field Description '.'

dpkg-deb -c "$deb" | awk '{print $6}' | sort > "$scratch/contents"
cat "$scratch/contents"
app_id=org.snowballarena.snowball
for f in ./usr/games/snowball ./usr/share/snowball/resources/Configs/AppConfig \
         ./usr/share/snowball/resources/Fonts/NotoSansCJKsc-Regular.otf \
         ./usr/share/applications/$app_id.desktop ./usr/share/metainfo/$app_id.metainfo.xml \
         ./usr/share/icons/hicolor/256x256/apps/$app_id.png ./usr/share/doc/snowball/copyright \
         ./usr/share/doc/snowball/changelog.gz ./usr/share/man/man6/snowball.6.gz; do
  grep -qxF "$f" "$scratch/contents" || { echo "missing from the package: $f"; exit 1; }
done
if grep -q 'SampleConfig\|/include/\|test_' "$scratch/contents"; then
  echo "the package carries files a player does not need"; exit 1
fi

# Errors and warnings fail; the informational tags are shown but pass.
lintian --fail-on error,warning --no-tag-display-limit "$deb"
echo "lintian: no error and no warning"

dpkg-deb -x "$deb" "$scratch/root"
source "$(dirname "$0")/start-installed.sh"
start_installed "$scratch/root/usr/games/snowball" "$scratch/root/usr/share/snowball/resources" "$scratch"
