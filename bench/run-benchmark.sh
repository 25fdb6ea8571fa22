#!/bin/sh
# Times trasel-cli end to end beside `wc -l` on the same file in the same
# run, and reports the ratio of the two (the median of five paired runs)
# and trasel-cli's peak memory:
#   plain       1,000,000 records of one object, --count 999
#   uncertainty, residuals, chart: the same with that option (their memory
#               must stay as flat as the plain run's)
#   each-object 1,000,000 records of 10,000 interleaved objects, --each-object --count 000,
#               each warned of (its row far from its arc), and beside it the plain run
#               over the same file (the ratio each-object / plain)
#   100k-objects 1,000,000 records of 100,000 objects of 10 lines, --each-object --count 000
#   station     --station 568: 20 objects of 1,000 rows each (20,000 rows at 1,000
#               moments), and one object of 1,000 rows (1,000 moments); time per row
#   empty       20,000,000 empty lines (LF)
#   lone-cr     20,000,000 empty lines ended by a lone CR each
#   ades-xml    an ADES XML document of 300,000 optical observations (77 MB)
# A pair runs wc -l and trasel-cli back to back, so that other work on the
# machine weighs on both alike. The plain run is timed as a triple with the
# floor, trasel-bench-floor: reading the blocks, finding the line ends,
# converting the same fields with the same operations and adding the same
# sums, nothing else. The ADES XML run is set beside trasel-bench-expat,
# expat alone with handlers that only count.
#   bench/run-benchmark.sh [BUILD_DIR]     (default: build)
set -eu
cd "$(dirname "$0")/.."
build_dir=${1:-build}
cli="$build_dir/trasel-cli"
records="$build_dir/trasel-bench-records"
floor="$build_dir/trasel-bench-floor"
expat="$build_dir/trasel-bench-expat"
if [ ! -x "$cli" ] || [ ! -x "$records" ] || [ ! -x "$floor" ] || [ ! -x "$expat" ]; then
    echo "run-benchmark: build first (cmake --build $build_dir)" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$records" 1000000 > "$work/plain.obs"
"$records" 1000000 10000 > "$work/objects.obs"
"$records" 1000000 100000 > "$work/objects-100k.obs"
"$records" 200 20 > "$work/station-20.obs"
"$records" 10 > "$work/station-1.obs"
awk 'BEGIN { for (i = 0; i < 20000000; i++) print "" }' > "$work/empty.obs"
tr '\n' '\r' < "$work/empty.obs" > "$work/lone-cr.obs"
awk 'BEGIN {
    print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    print "<ades version=\"2022\"><obsBlock><obsContext><observatory><mpcCode>568</mpcCode></observatory></obsContext><obsData>"
    for (i = 0; i < 300000; i++) {
        printf "  <optical>\n    <trkSub>a1b2c3d</trkSub>\n    <mode>CCD</mode>\n    <stn>568</stn>\n"
        printf "    <obsTime>2014-01-09T%02d:%02d:%02d.136Z</obsTime>\n", int(i / 3600) % 24, int(i / 60) % 60, i % 60
        printf "    <ra>%.6f</ra>\n    <dec>+12.505000</dec>\n    <astCat>Gaia2</astCat>\n", 103.2655 + i * 1e-6
        printf "    <mag>18.5</mag>\n    <band>V</band>\n  </optical>\n"
    }
    print "</obsData></obsBlock></ades>"
}' > "$work/ades.xml"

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

# measure_floor FILE ARGS...: five triples of wc -l, the floor and trasel-cli.
measure_floor() {
    file=$1; shift
    : > "$work/wc"; : > "$work/floor"; : > "$work/cli"
    for run in 1 2 3 4 5; do
        for step in wc floor cli; do
            begin=$(now)
            case $step in
            wc) wc -l "$file" > /dev/null ;;
            floor) "$floor" "$file" > /dev/null ;;
            cli) "$cli" "$@" "$file" > /dev/null 2>&1 || true ;;
            esac
            end=$(now)
            awk -v a="$end" -v b="$begin" 'BEGIN { print a - b }' >> "$work/$step"
        done
    done
    wc_s=$(median < "$work/wc"); floor_s=$(median < "$work/floor"); cli_s=$(median < "$work/cli")
    printf 'plain listing beside its floor: wc -l %.4f s, floor %.4f s (%.1f x wc -l), trasel-cli %.4f s (%.1f x wc -l, %.1f x the floor)\n' \
        "$wc_s" "$floor_s" "$(awk -v a="$floor_s" -v b="$wc_s" 'BEGIN { print a / b }')" "$cli_s" \
        "$(awk -v a="$cli_s" -v b="$wc_s" 'BEGIN { print a / b }')" "$(awk -v a="$cli_s" -v b="$floor_s" 'BEGIN { print a / b }')"
}

measure_floor "$work/plain.obs" --date 14/11/2025 --count 999
printf '%-12s %10s %9s %9s %8s %9s\n' run lines "cli s" "wc -l s" "/ wc -l" "peak kB"
measure plain "$work/plain.obs" --date 14/11/2025 --count 999
measure uncertainty "$work/plain.obs" --date 14/11/2025 --count 999 --uncertainty
measure residuals "$work/plain.obs" --date 14/11/2025 --count 999 --residuals
rm -f "$work/chart.svg"
measure chart "$work/plain.obs" --date 14/11/2025 --count 999 --chart "$work/chart.svg"
measure objects-plain "$work/objects.obs" --date 14/11/2026 --count 000
plain_s=$(cat "$work/last")
measure each-object "$work/objects.obs" --date 14/11/2026 --count 000 --each-object
each_s=$(cat "$work/last")
measure 100k-objects "$work/objects-100k.obs" --date 14/11/2025 --count 000 --each-object
measure station-20 "$work/station-20.obs" --date 14/11/2025 --count 999 --each-object --station 568
station20_s=$(cat "$work/last")
measure station-1 "$work/station-1.obs" --date 14/11/2025 --count 999 --station 568
station1_s=$(cat "$work/last")
measure empty "$work/empty.obs" --date 14/11/2025
measure lone-cr "$work/lone-cr.obs" --date 14/11/2025
measure ades-xml "$work/ades.xml" --date 14/11/2025 --count 000
ades_s=$(cat "$work/last")
: > "$work/expat"
for run in 1 2 3 4 5; do
    begin=$(now); "$expat" "$work/ades.xml" > /dev/null; end=$(now)
    awk -v a="$end" -v b="$begin" 'BEGIN { print a - b }' >> "$work/expat"
done
expat_s=$(median < "$work/expat")
printf 'ADES XML: expat alone with counting handlers %.4f s; trasel-cli %.2f x that\n' "$expat_s" \
    "$(awk -v a="$ades_s" -v b="$expat_s" 'BEGIN { print a / b }')"
printf 'each-object / plain over the same lines: %.2f\n' "$(awk -v a="$each_s" -v b="$plain_s" 'BEGIN { print a / b }')"
printf 'station: %.1f us a row over 20,000 rows at 1,000 moments, %.1f us a row over 1,000 rows at 1,000 moments\n' \
    "$(awk -v a="$station20_s" 'BEGIN { print a / 20000 * 1e6 }')" "$(awk -v a="$station1_s" 'BEGIN { print a / 1000 * 1e6 }')"
