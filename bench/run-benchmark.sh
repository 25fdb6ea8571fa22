#!/bin/sh
# Times trasel-cli end to end beside `wc -l` on the same file in the same
# run, and reports the ratio of the two (the median of five paired runs)
# and trasel-cli's peak memory:
#   plain       1,000,000 records of one object, --count 999
#   each-object 1,000,000 records of 10,000 interleaved objects, --each-object --count 000,
#               and beside it the plain run over the same file (the ratio each-object / plain)
#   empty       20,000,000 empty lines
# A pair runs wc -l and trasel-cli back to back, so that other work on the
# machine weighs on both alike.
#   bench/run-benchmark.sh [BUILD_DIR]     (default: build)
set -eu
cd "$(dirname "$0")/.."
build_dir=${1:-build}
cli="$build_dir/trasel-cli"
records="$build_dir/trasel-bench-records"
if [ ! -x "$cli" ] || [ ! -x "$records" ]; then
    echo "run-benchmark: build first (cmake --build $build_dir)" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$records" 1000000 > "$work/plain.obs"
"$records" 1000000 10000 > "$work/objects.obs"
awk 'BEGIN { for (i = 0; i < 20000000; i++) print "" }' > "$work/empty.obs"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
now() { date +%s.%N; }

# measure NAME FILE ARGS...: five pairs; prints the medians and the peak RSS.
measure() {
    name=$1; file=$2; shift 2
    : > "$work/wc"; : > "$work/cli"; : > "$work/rss"
    for run in 1 2 3 4 5; do
        begin=$(now); wc -l "$file" > /dev/null; end=$(now)
        awk -v a="$end" -v b="$begin" 'BEGIN { print a - b }' >> "$work/wc"
        begin=$(now)
        /usr/bin/time -f '%M' -o "$work/time" "$cli" "$@" "$file" > /dev/null 2>&1 || true
        end=$(now)
        awk -v a="$end" -v b="$begin" 'BEGIN { print a - b }' >> "$work/cli"
        cat "$work/time" >> "$work/rss"
    done
    wc_s=$(median < "$work/wc"); cli_s=$(median < "$work/cli"); rss=$(sort -n "$work/rss" | tail -1)
    printf '%-12s %10d %9.4f %9.4f %8.1f %9d\n' "$name" "$(wc -l < "$file")" "$cli_s" "$wc_s" \
        "$(awk -v a="$cli_s" -v b="$wc_s" 'BEGIN { print a / b }')" "$rss"
    echo "$cli_s" > "$work/last"
}

printf '%-12s %10s %9s %9s %8s %9s\n' run lines "cli s" "wc -l s" "/ wc -l" "peak kB"
measure plain "$work/plain.obs" --date 14/11/2025 --count 999
measure objects-plain "$work/objects.obs" --date 14/11/2025 --count 000
plain_s=$(cat "$work/last")
measure each-object "$work/objects.obs" --date 14/11/2025 --count 000 --each-object
each_s=$(cat "$work/last")
measure empty "$work/empty.obs" --date 14/11/2025
printf 'each-object / plain over the same lines: %.2f\n' "$(awk -v a="$each_s" -v b="$plain_s" 'BEGIN { print a / b }')"
