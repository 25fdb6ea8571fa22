#!/bin/sh
# Times trasel-cli end to end beside `wc -l` on the same file in the same
# run, and reports the ratio of the two and trasel-cli's peak memory:
#   plain       1,000,000 records of one object, --count 999
#   uncertainty, residuals, chart: the same with that option (their memory
#               must stay as flat as the plain run's)
#   each-object 1,000,000 records of 10,000 interleaved objects, --each-object --count 000,
#               each warned of (its row far from its arc), and beside it the plain run
#               over the same file; the ratio each-object / plain is taken from
#               rounds that run both
#   100k-objects 1,000,000 records of 100,000 objects of 10 lines, --each-object --count 000
#   station     --station 568: 20 objects of 1,000 rows each (20,000 rows at 1,000
#               moments), and one object of 1,000 rows (1,000 moments); time per row
#   empty       20,000,000 empty lines (LF)
#   lone-cr     20,000,000 empty lines ended by a lone CR each
#   ades-xml    an ADES XML document of 300,000 optical observations (77 MB)
# A round runs wc -l and trasel-cli back to back, so that other work on the
# machine weighs on both alike; a ratio is the median over the rounds of
# each round's own ratio (RUNS rounds, 5 unless set), a time the median
# time. The plain run is timed beside the floor, trasel-bench-floor:
# reading the blocks, finding the line ends, converting the same fields
# with the same operations and adding the same sums, nothing else. The
# ADES XML run is timed beside trasel-bench-expat, expat alone with
# handlers that only count.
# Given a second build, its trasel-cli (the build before a change) runs in
# the same rounds, and its ratios stand beside the first's: before and
# after from one run. The two take turns at running first, as the run
# right after the yardstick tends to be the slower.
#   bench/run-benchmark.sh [BUILD_DIR [BEFORE_BUILD_DIR]]     (default: build)
set -eu
cd "$(dirname "$0")/.."
build_dir=${1:-build}
cli="$build_dir/trasel-cli"
records="$build_dir/trasel-bench-records"
floor="$build_dir/trasel-bench-floor"
expat="$build_dir/trasel-bench-expat"
before=${2:+$2/trasel-cli}
runs=${RUNS:-5}
if [ -n "$before" ] && [ ! -x "$before" ]; then
    echo "run-benchmark: no trasel-cli in $2" >&2
    exit 1
fi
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

# timed STEP COMMAND...: runs the command, its output thrown away, and adds
# its wall time to $work/STEP and its peak memory to $work/STEP.rss.
timed() {
    step=$1; shift
    begin=$(now)
    /usr/bin/time -f '%M' -o "$work/time" "$@" > /dev/null 2>&1 || true
    end=$(now)
    awk -v a="$end" -v b="$begin" 'BEGIN { print a - b }' >> "$work/$step"
    cat "$work/time" >> "$work/$step.rss"
}

# rounds YARDSTICK FILE ARGS...: RUNS rounds of the yardstick command
# (wc -l, the floor or expat; given FILE), trasel-cli with ARGS and FILE,
# and the build before when given. Leaves the times in $work.
rounds() {
    yardstick=$1; file=$2; shift 2
    for step in yard cli before; do : > "$work/$step"; : > "$work/$step.rss"; done
    run=0
    while [ "$run" -lt "$runs" ]; do
        run=$((run + 1))
        timed yard $yardstick "$file"
        # The two builds take turns at running first after the yardstick.
        if [ -n "$before" ] && [ $((run % 2)) -eq 0 ]; then
            timed before "$before" "$@" "$file"
            timed cli "$cli" "$@" "$file"
        else
            timed cli "$cli" "$@" "$file"
            if [ -n "$before" ]; then timed before "$before" "$@" "$file"; fi
        fi
    done
}

# versus NAME FILE BASE_ARGS... -- ARGS...: trasel-cli with BASE_ARGS and
# then with ARGS on FILE in each round (the build before's both too, when
# given); prints the median of each round's ARGS / BASE_ARGS. No argument
# may hold a blank.
versus() {
    name=$1; file=$2; shift 2
    base=
    while [ "$1" != "--" ]; do base="$base $1"; shift; done
    shift
    for step in yard cli before-yard before; do : > "$work/$step"; : > "$work/$step.rss"; done
    run=0
    while [ "$run" -lt "$runs" ]; do
        run=$((run + 1))
        # shellcheck disable=SC2086 # base is split into its arguments
        timed yard "$cli" $base "$file"
        timed cli "$cli" "$@" "$file"
        if [ -n "$before" ]; then
            # shellcheck disable=SC2086
            timed before-yard "$before" $base "$file"
            timed before "$before" "$@" "$file"
        fi
    done
    printf '%s: %.2f' "$name" "$(paired_ratio cli)"
    if [ -n "$before" ]; then
        printf ' (before: %.2f)' "$(paste "$work/before" "$work/before-yard" | awk '{ print $1 / $2 }' | median)"
    fi
    printf '\n'
}

# paired_ratio STEP: the median over the rounds of STEP's time / the yardstick's.
paired_ratio() {
    paste "$work/$1" "$work/yard" | awk '{ print $1 / $2 }' | median
}

# measure NAME FILE ARGS...: trasel-cli beside wc -l; prints the medians,
# the ratio and the peak memory, and the build before's beside them.
measure() {
    name=$1; file=$2; shift 2
    rounds "wc -l" "$file" "$@"
    cli_s=$(median < "$work/cli")
    printf '%-12s %10d %9.4f %9.4f %8.1f %9d' "$name" "$(wc -l < "$file")" "$cli_s" "$(median < "$work/yard")" \
        "$(paired_ratio cli)" "$(sort -n "$work/cli.rss" | tail -1)"
    if [ -n "$before" ]; then
        printf ' %9.1f %9d' "$(paired_ratio before)" "$(sort -n "$work/before.rss" | tail -1)"
        median < "$work/before" > "$work/last-before"
    fi
    printf '\n'
    echo "$cli_s" > "$work/last"
}

# beside YARDSTICK NAME FILE ARGS...: trasel-cli beside the yardstick
# program named NAME; prints the ratio (and the build before's).
beside() {
    yardstick=$1; name=$2; file=$3; shift 3
    rounds "$yardstick" "$file" "$@"
    printf '%s %.4f s; trasel-cli %.4f s, %.2f x that' "$name" "$(median < "$work/yard")" \
        "$(median < "$work/cli")" "$(paired_ratio cli)"
    if [ -n "$before" ]; then
        printf ' (before: %.2f x)' "$(paired_ratio before)"
    fi
    printf '\n'
}

if [ -n "$before" ]; then
    printf '%-12s %10s %9s %9s %8s %9s %9s %9s\n' run lines "cli s" "wc -l s" "/ wc -l" "peak kB" "before /" "before kB"
else
    printf '%-12s %10s %9s %9s %8s %9s\n' run lines "cli s" "wc -l s" "/ wc -l" "peak kB"
fi
# The floor's own row: its time beside wc -l's.
saved_cli=$cli; saved_before=$before
cli=$floor; before=
measure floor "$work/plain.obs"
cli=$saved_cli; before=$saved_before
measure plain "$work/plain.obs" --date 14/11/2025 --count 999
measure uncertainty "$work/plain.obs" --date 14/11/2025 --count 999 --uncertainty
measure residuals "$work/plain.obs" --date 14/11/2025 --count 999 --residuals
rm -f "$work/chart.svg"
measure chart "$work/plain.obs" --date 14/11/2025 --count 999 --chart "$work/chart.svg"
measure objects-plain "$work/objects.obs" --date 14/11/2026 --count 000
measure each-object "$work/objects.obs" --date 14/11/2026 --count 000 --each-object
measure 100k-objects "$work/objects-100k.obs" --date 14/11/2025 --count 000 --each-object
measure station-20 "$work/station-20.obs" --date 14/11/2025 --count 999 --each-object --station 568
station20_s=$(cat "$work/last")
station20_before_s=$(cat "$work/last-before" 2>/dev/null || echo 0)
measure station-1 "$work/station-1.obs" --date 14/11/2025 --count 999 --station 568
station1_s=$(cat "$work/last")
measure empty "$work/empty.obs" --date 14/11/2025
measure lone-cr "$work/lone-cr.obs" --date 14/11/2025
measure ades-xml "$work/ades.xml" --date 14/11/2025 --count 000
beside "$floor" "plain listing: the floor" "$work/plain.obs" --date 14/11/2025 --count 999
beside "$expat" "ADES XML: expat alone with counting handlers" "$work/ades.xml" --date 14/11/2025 --count 000
versus "each-object / plain over the same lines, run by run" "$work/objects.obs" --date 14/11/2026 --count 000 \
    -- --date 14/11/2026 --count 000 --each-object
printf 'station: %.1f us a row over 20,000 rows at 1,000 moments' "$(awk -v a="$station20_s" 'BEGIN { print a / 20000 * 1e6 }')"
if [ -n "$before" ]; then printf ' (before: %.1f us)' "$(awk -v a="$station20_before_s" 'BEGIN { print a / 20000 * 1e6 }')"; fi
printf ', %.1f us a row over 1,000 rows at 1,000 moments\n' "$(awk -v a="$station1_s" 'BEGIN { print a / 1000 * 1e6 }')"
