#!/usr/bin/env bash
# Names installed catalogues for counting the letter-pair table: prints, for each file given, the
# SHA-256 of its contents, the Debian package that ships it, the version installed, and its path,
# the lines of catalogues.txt:
#
#   tools/letterpairs/list-catalogues.sh /usr/share/locale/ru/LC_MESSAGES/*.mo \
#       > tools/letterpairs/catalogues.txt
#
# --for NAME names another table in the list's first line (the other scripts' lists):
#
#   tools/letterpairs/list-catalogues.sh --for "the Greek table of convert/ScriptLetterPairs.h" \
#       /usr/share/locale/el/LC_MESSAGES/*.mo > tools/letterpairs/catalogues-greek.txt
set -euo pipefail

table="convert/RussianLetterPairs.h"
if [ "${1:-}" = "--for" ]; then
  table=$2
  shift 2
fi
echo "# The catalogues $table is counted from; see README.md beside this file."
echo "# Written by list-catalogues.sh. SHA-256, Debian package, version, path:"
for path in "$@"; do
  # "package: path", or "package:arch: path" for a package of one architecture.
  package=$(dpkg-query -S "$path" | head -n 1 | cut -d: -f1)
  version=$(dpkg-query -W -f='${Version}' "$package")
  sha256=$(sha256sum < "$path" | cut -d' ' -f1)
  echo "$sha256  $package  $version  $path"
done
