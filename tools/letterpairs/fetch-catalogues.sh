#!/usr/bin/env bash
# Unpacks the Debian packages catalogues.txt names into FOLDER, for counting the letter-pair table
# (or running its test) on a machine that lacks them or has other versions; other lists beside
# it (catalogues-greek.txt, ...) may be named after FOLDER instead:
#
#   tools/letterpairs/fetch-catalogues.sh FOLDER [LIST...]
#   lindrel_make_letter_pairs --root FOLDER tools/letterpairs/catalogues.txt OUT.h
#   LINDREL_CATALOGUE_ROOT=FOLDER ctest --preset default -R tst_letterpairs
#
# Each package is fetched at the version named; when the mirrors no longer hold it, at the version
# they hold, since a catalogue often stays the same from one version to the next. The SHA-256 of
# every catalogue decides. Versions gone from the mirrors are kept by snapshot.debian.org.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 FOLDER [LIST...]" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
lists=("$here/catalogues.txt")
if [ $# -gt 1 ]; then
  lists=()
  for name in "${@:2}"; do
    lists+=("$(cd "$(dirname "$name")" && pwd)/$(basename "$name")")
  done
fi
mkdir -p "$1"
folder="$(cd "$1" && pwd)"
debs="$(mktemp -d)"
trap 'rm -rf "$debs"' EXIT

cd "$debs"
grep -hv '^#' "${lists[@]}" | awk 'NF { print $2, $3 }' | sort -u | while read -r package version; do
  if ! apt-get download -q "$package=$version" 2>/dev/null; then
    echo "$package $version is not on the mirrors; fetching the version they hold" >&2
    apt-get download -q "$package"
  fi
done
for deb in *.deb; do
  dpkg-deb -x "$deb" "$folder"
done
echo "unpacked into $folder"
