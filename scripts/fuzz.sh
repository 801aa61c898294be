#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one of them for a while:
#
#   scripts/fuzz.sh TARGET SECONDS [OPTION...]
#
# TARGET: recoder, profile, extract, guard or journal; each OPTION goes to libFuzzer as it is
# (-fork=4 -ignore_crashes=1 goes on past the inputs that break a check, keeping each).
#
# The run works on a copy of the target's corpus in build/fuzz/corpus/fuzz_TARGET, which keeps
# what earlier runs found. An input that breaks a check is saved in build/fuzz/findings/fuzz_TARGET/
# (crash-*, timeout-*, oom-*, leak-*) and ends the run; once it is fixed, copy it into
# fuzz/corpus/fuzz_TARGET/ so that every normal build replays it. Until the program is fixed, it
# waits in fuzz/faults/fuzz_TARGET/, where the normal build checks that it still fails.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: $0 recoder|profile|extract|guard|journal SECONDS [LIBFUZZER_OPTION...]" >&2
  exit 2
}
[ $# -ge 2 ] || usage
name=${1#fuzz_}
case "$name" in
  recoder | profile | extract | guard | journal) ;;
  *) usage ;;
esac
seconds=$2
[[ "$seconds" =~ ^[0-9]+$ ]] || usage
shift 2
target=fuzz_$name

./scripts/install-deps.sh clang libclang-rt-14-dev

build=build/fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

corpus=$build/corpus/$target
findings=$build/findings/$target
mkdir -p "$corpus" "$findings"
for input in fuzz/corpus/"$target"/*; do
  [ -e "$corpus/${input##*/}" ] || cp "$input" "$corpus/"
done
options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
  -artifact_prefix="$findings/")
if [ -f "fuzz/$target.dict" ]; then
  options+=(-dict="fuzz/$target.dict")
fi
# The extraction and journal targets work in a folder of their own, on a memory-backed disk when
# there is one.
scratch_base=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  scratch_base=/dev/shm
fi
scratch=$(mktemp -d "$scratch_base/lindrel-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export LINDREL_FUZZ_DIR=$scratch
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
echo "Fuzzing $target for $seconds s; findings go to $findings/"
"$build/fuzz/$target" "${options[@]}" "$@" "$corpus"
