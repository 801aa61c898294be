#!/usr/bin/env bash
# Sets Lindrel's code-page detector beside uchardet and enca on the real texts of
# tests/data/realtexts: per tool, how many files it got right, how many it would have rewritten
# wrongly (it named another encoding than the true one) and how many it left undecided, over all the
# files and again over the held-out ones alone (those the detector was not tuned on); then a table
# of every file. Installs uchardet and enca when they are missing.
#
#   tools/compare-detectors.sh [BUILD_FOLDER]     (default: build/default)
#
# The right answer for a binary file or one made of parts in different code pages is to name no
# encoding; for a piece marked unsure-ok in verdicts.tsv, naming none is right as well. A file of
# another code page named for a third one is "misnamed": left alone, but called what it is not
# (a few are twins that read every byte alike, as Hebrew without points in 1255 and ISO 8859-8).
# enca is asked with its Russian language, the one Lindrel's files are in.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/default}"
corpus="$root/tests/data/realtexts"
ours="$build/lindrel_detect_text"
[ -x "$ours" ] || { echo "no $ours: build the target lindrel_detect_text first" >&2; exit 1; }

missing=()
command -v uchardet >/dev/null || missing+=(uchardet)
command -v enca >/dev/null || missing+=(enca)
if [ "${#missing[@]}" -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get install -y "${missing[@]}" >/dev/null
fi

# A tool's name for an encoding, as verdicts.tsv spells it; "-" for none (unknown, binary,
# undecided).
normalise() {
    local name
    name="$(printf '%s' "$1" | tr '[:lower:]' '[:upper:]')"
    case "$name" in
    ASCII | US-ASCII) echo ascii ;;
    IBM866 | CP866 | 866) echo 866 ;;
    WINDOWS-1251 | CP1251 | 1251) echo 1251 ;;
    KOI8-R | KOI8R) echo koi8-r ;;
    UTF-8 | UTF8) echo utf-8 ;;
    CP1125 | IBM1125 | 1125) echo 1125 ;;
    KOI8-U | KOI8U) echo koi8-u ;;
    IBM855 | CP855 | 855) echo 855 ;;
    ISO-8859-5 | ISO8859-5) echo iso-8859-5 ;;
    MAC-CYRILLIC | MACCYRILLIC | X-MAC-CYRILLIC) echo mac-cyrillic ;;
    IBM850 | CP850 | IBM858 | CP858 | 850) echo 850 ;;
    WINDOWS-1252 | CP1252 | ISO-8859-1 | ISO-8859-15 | 1252) echo 1252 ;;
    WINDOWS-1250 | CP1250 | 1250) echo 1250 ;;
    ISO-8859-2 | ISO8859-2) echo iso-8859-2 ;;
    WINDOWS-1253 | CP1253 | 1253) echo 1253 ;;
    ISO-8859-7 | ISO8859-7) echo iso-8859-7 ;;
    WINDOWS-1254 | CP1254 | ISO-8859-9 | 1254) echo 1254 ;;
    WINDOWS-1255 | CP1255 | 1255) echo 1255 ;;
    ISO-8859-8 | ISO8859-8) echo iso-8859-8 ;;
    WINDOWS-1256 | CP1256 | 1256) echo 1256 ;;
    WINDOWS-1257 | CP1257 | ISO-8859-13 | 1257) echo 1257 ;;
    IBM437 | CP437 | 437) echo 437 ;;
    UTF-16LE | UTF-16) echo utf-16le ;;
    UTF-16BE) echo utf-16be ;;
    SHIFT_JIS | SJIS | CP932) echo shift_jis ;;
    EUC-JP | EUCJP) echo euc-jp ;;
    GBK | GB2312 | GB18030 | CP936) echo gbk ;;
    BIG5 | BIG5-HKSCS | CP950) echo big5 ;;
    EUC-KR | UHC | CP949) echo euc-kr ;;
    MIXED*) echo mixed ;;
    "" | UNKNOWN | UNSURE | NOT-TEXT | BINARY | "???") echo - ;;
    *) echo "other:$1" ;;
    esac
}

table="$(mktemp)"
trap 'rm -f "$table"' EXIT
while IFS=$'\t' read -r file encoding action set; do
    case "$file" in '#'* | '') continue ;; esac
    path="$corpus/$file"
    o="$(normalise "$("$ours" "$path" | cut -f1)")"
    u="$(normalise "$(uchardet "$path" 2>/dev/null || true)")"
    e="$(normalise "$(enca -L russian -i "$path" 2>/dev/null || true)")"
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$file" "$encoding" "$action" "$o" "$u" "$e" "$set" >>"$table"
done <"$corpus/verdicts.tsv"

awk -F'\t' '
function own(name) { return name ~ /^(ascii|866|1251|koi8-r|utf-8|1125|koi8-u)$/ }
function outcome(truth, action, guess) {
    if (guess == "-")
        return (truth == "binary" || truth == "mixed" || action == "unsure-ok") ? "right" : "left"
    if (guess == truth)
        return "right"
    if (!own(guess) && !own(truth) && truth != "binary" && truth != "mixed")
        return "misnamed"
    return own(guess) ? "wrong" : "left"
}
function figures(title, part, files) {
    printf "%s: %d files\n\n%-10s %6s %22s %10s %18s\n", title, files, "tool", "right",
           "wrongly rewritten", "misnamed", "left/undecided"
    for (t = 1; t <= 3; t++)
        printf "%-10s %6d %22d %10d %18d\n", tools[t], count[part, t, "right"],
               count[part, t, "wrong"], count[part, t, "misnamed"], count[part, t, "left"]
    print ""
}
BEGIN { split("lindrel uchardet enca", tools, " ") }
{
    n++
    held = ($7 == "held-out")
    if (held)
        nheld++
    for (t = 1; t <= 3; t++) {
        r = outcome($2, $3, $(3 + t))
        count["all", t, r]++
        if (held)
            count["held", t, r]++
        mark[t] = (r == "right") ? "" : (r == "wrong" ? " !" : (r == "misnamed" ? " ~" : " ?"))
        shown[t] = $(3 + t) mark[t]
    }
    rows[n] = sprintf("%-58s %-9s %-13s %-10s %-15s %-15s %s", $1, $7, $2, $3, shown[1], shown[2], shown[3])
}
END {
    figures("All files", "all", n)
    figures("Held-out files (not looked at while tuning)", "held", nheld)
    printf "%-58s %-9s %-13s %-10s %-15s %-15s %s\n", "file", "set", "true", "action", "lindrel", "uchardet",
           "enca"
    for (i = 1; i <= n; i++)
        print rows[i]
    print "\n! a guess of another encoding (a wrong rewrite), ~ another code page named, ? no guess where one was due"
}' "$table"
