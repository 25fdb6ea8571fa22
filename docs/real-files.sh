#!/bin/sh
# Lists every observation file of a folder with --keep-going
# --skip-non-positions --each-object and writes what standard error says
# about each, for docs/real-files.md.
#   docs/real-files.sh SAMPLES_DIR [BUILD_DIR] > docs/real-files.md
set -eu
if [ $# -lt 1 ] || [ ! -d "$1" ]; then
    echo "usage: docs/real-files.sh SAMPLES_DIR [BUILD_DIR]" >&2
    exit 64
fi
samples=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
cli="${2:-build}/trasel-cli"
echo "# The real sample files, every option that keeps going"
echo
echo "Made by \`docs/real-files.sh\`: each file of the project's sample folder"
echo "listed with \`trasel-cli --date 01/01/2020 --count 002 --keep-going"
echo "--skip-non-positions --each-object FILE\`. Every line left out is named"
echo "with its line and columns; the skipped lines (second lines of two-line"
echo "records, radar records, deprecated ones) are each named on standard error too and only"
echo "counted here; the warnings are counted, their text is in the run."
echo
for f in "$samples"/*; do
    case "$f" in *SOURCES.md) continue ;; esac
    name=$(basename "$f")
    status=0
    "$cli" --date 01/01/2020 --count 002 --keep-going --skip-non-positions --each-object "$f" \
        > /tmp/real-out.$$ 2> /tmp/real-err.$$ || status=$?
    listed=$(grep -c '^Velocidad aparente' /tmp/real-out.$$ || true)
    skipped=$(grep -c ' skipped: ' /tmp/real-err.$$ || true)
    warnings=$(grep -c ': warning: ' /tmp/real-err.$$ || true)
    echo "## $name"
    echo
    echo "Exit status $status; $listed objects listed; $skipped lines skipped; $warnings warnings."
    echo
    echo '```'
    grep -v ' skipped: ' /tmp/real-err.$$ | grep -v ': warning: ' || true
    echo '```'
    echo
done
rm -f /tmp/real-out.$$ /tmp/real-err.$$
