#!/bin/sh
# Times --model orbit beside the straight line over every object of a file
# of real observations (each object's orbit fitted and one row listed), and
# reports the time per object and the peak memory of both, with the
# objects that got no orbit and why.
#   bench/orbit-benchmark.sh FILE [BUILD_DIR]     (BUILD_DIR default: build)
# FILE: for instance the samples' layup__newy6.txt (460 objects, 6,585
# records), which is not kept in this repository.
set -eu
cd "$(dirname "$0")/.."
file=${1:?usage: bench/orbit-benchmark.sh FILE [BUILD_DIR]}
cli="${2:-build}/trasel-cli"
[ -x "$cli" ] || { echo "orbit-benchmark: build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
now() { date +%s.%N; }
run() {
    model=$1
    begin=$(now)
    /usr/bin/time -f '%M' -o "$work/rss-$model" "$cli" --model "$model" --each-object --keep-going \
        --skip-non-positions --date 14/11/2025 --count 000 "$file" > "$work/out-$model" 2> "$work/err-$model" || true
    end=$(now)
    awk -v a="$end" -v b="$begin" 'BEGIN { print a - b }' > "$work/s-$model"
}
run line
run orbit
objects=$(grep -c '^Velocidad' "$work/out-line" || true)
listed=$(grep -c '^Velocidad' "$work/out-orbit" || true)
line_s=$(cat "$work/s-line"); orbit_s=$(cat "$work/s-orbit")
printf 'objects listed: line %d, orbit %d\n' "$objects" "$listed"
printf 'line:  %.3f s in all, %.3f ms an object, peak %d kB\n' "$line_s" \
    "$(awk -v a="$line_s" -v n="$objects" 'BEGIN { print a / n * 1000 }')" "$(tail -1 "$work/rss-line")"
printf 'orbit: %.3f s in all, %.1f ms an object, peak %d kB\n' "$orbit_s" \
    "$(awk -v a="$orbit_s" -v n="$objects" 'BEGIN { print a / n * 1000 }')" "$(tail -1 "$work/rss-orbit")"
grep -o 'no orbit could be fitted: [^(]*' "$work/err-orbit" | sort | uniq -c | sort -rn || true
