#!/usr/bin/env bash
# Installs every Debian package Lindrel needs to build, run and test, and any further packages
# named as arguments (scripts/fuzz.sh adds clang). Safe to run again: only what is missing is
# installed.
set -euo pipefail

packages=(
  # toolchain, and the formatter and the checker the tests run on the code
  g++ cmake ninja-build pkg-config clang-format clang-tidy
  # libraries
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libarchive-dev zlib1g-dev libbenchmark-dev libacl1-dev libattr1-dev
  # Qt's own texts in Russian: file dialogs, standard buttons
  qt6-translations-l10n
  # fonts the windows are laid out for, and the face that stands in for them (app/WindowFonts.h)
  fonts-liberation2 fonts-paratype fonts-dejavu-core fonts-dejavu-extra
  # desktop integration, and the checkers of its files
  xdg-utils desktop-file-utils appstream
  # archive tools the tests and benchmarks compare with: bsdtar, 7zz (Debian's reads no RAR),
  # and lsar and unar, which read RAR as 7-Zip of 7-zip.org does
  libarchive-tools 7zip unar
  # the recoding tools the benchmark compares with
  dos2unix recode
  # setfacl and getfacl, for the tests of kept access control lists
  acl
  # headless GUI tests and screenshots
  xvfb xauth xdotool imagemagick
  # the window-start benchmark watches the X server itself
  libxcb1-dev
  # the Debian package: its manual page from --help, its dependencies (dpkg-shlibdeps), its check
  help2man dpkg-dev lintian
  "$@"
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
