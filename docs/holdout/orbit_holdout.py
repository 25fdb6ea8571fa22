#!/usr/bin/env python3
"""Hold-out test of trasel-cli's --model orbit beside the straight line.

For the same fits as holdout.py (each object's first tracklet, its first two
nights) and the later observations within ten days of the arc, predict each
held-out observation with both models and compare. The orbit predicts for
the observation's own station (--station CODE; code 500 geocentric); the
line knows no station. A satellite's or roving observer's observation is
not predicted (no --station places it), though the fits keep their second
lines. Prints the median error per band, line beside orbit, and the share
of the orbit's errors within its 1-sigma per axis.

    python3 docs/holdout/orbit_holdout.py SAMPLES_DIR [--cli build/trasel-cli] [--jobs 2]
"""
import argparse
import concurrent.futures
import csv
import datetime
import json
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import holdout  # noqa: E402

LONGEST = 10.0  # days after the arc


def second_lines(samples):
    """Each file's second lines (s, v), keyed by the first line's columns 1-32 and 78-80."""
    found = {}
    for name in sorted(os.listdir(samples)):
        if name.endswith(".md"):
            continue
        with open(os.path.join(samples, name), encoding="latin-1") as handle:
            for line in handle:
                line = line.rstrip("\r\n")
                if len(line) >= 80 and line[14] in "sv":
                    found[(name, line[:12], line[15:32], line[77:80])] = line[:80]
    return found


def run(cli, path, when, model, station):
    moment = holdout.EPOCH + datetime.timedelta(seconds=round(when * 86400))
    command = [cli, "--format", "json", "--uncertainty", "--rates", "--count", "000", "--model", model,
               "--date", moment.strftime("%d/%m/%Y"), "--time", moment.strftime("%H:%M:%S"), path]
    if station and model == "orbit":
        command[1:1] = ["--station", station]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        return None, result.stderr.strip()
    row = json.loads(result.stdout)["rows"][0]
    shift = (when - (moment - holdout.EPOCH).total_seconds() / 86400) * 1440  # minutes
    dec = row["dec"] + row["rates"]["dec"] * shift / 3600
    ra = row["ra"] + row["rates"]["raCosDec"] * shift / 3600 / math.cos(math.radians(dec))
    return (ra, dec, row["uncertainty"]["raCosDec"], row["uncertainty"]["dec"]), None


def compare(cli, case, seconds, directory, index):
    kind, name, designation, fitted, later = case
    path = os.path.join(directory, "fit-%d.obs" % index)
    with open(path, "w", encoding="latin-1") as handle:
        for o in fitted:
            handle.write(o.line + "\n")
            second = seconds.get((name, o.line[:12], o.line[15:32], o.line[77:80]))
            if o.line[14] in "SV" and second:
                handle.write(second + "\n")
    end = fitted[-1].time
    pairs, refused = [], []
    for o in later:
        after = o.time - end
        if after > LONGEST or o.line[14] in "SV":
            continue
        code = o.line[77:80]
        station = None if code == "500" else code
        line, _ = run(cli, path, o.time, "line", None)
        orbit, why = run(cli, path, o.time, "orbit", station)
        if line is None or orbit is None:
            refused.append((name, designation, kind, why))
            continue
        pair = {"kind": kind, "after": after, "file": name, "object": designation, "n": len(fitted),
                "arc": fitted[-1].time - fitted[0].time}
        for label, (ra, dec, sigma_ra, sigma_dec) in (("line", line), ("orbit", orbit)):
            error_ra = holdout.wrap(o.ra - ra) * math.cos(math.radians(o.dec)) * 3600
            error_dec = (o.dec - dec) * 3600
            pair[label] = math.hypot(error_ra, error_dec)
            pair[label + "Ra"] = abs(error_ra) / sigma_ra if sigma_ra > 0 else math.inf
            pair[label + "Dec"] = abs(error_dec) / sigma_dec if sigma_dec > 0 else math.inf
        pairs.append(pair)
    return pairs, refused


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("samples")
    parser.add_argument("--cli", default=os.path.join(root, "build", "trasel-cli"))
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--pairs", help="write every compared pair to this CSV file")
    arguments = parser.parse_args()

    cases = holdout.fits_and_targets(holdout.read_objects(arguments.samples))
    seconds = second_lines(arguments.samples)
    pairs, refused = [], []
    with tempfile.TemporaryDirectory() as directory, \
            concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
        jobs = [pool.submit(compare, arguments.cli, case, seconds, directory, i) for i, case in enumerate(cases)]
        for job in jobs:
            found, failed = job.result()
            pairs.extend(found)
            refused.extend(failed)
    if arguments.pairs and pairs:
        with open(arguments.pairs, "w", newline="") as handle:
            writer = csv.DictWriter(handle, fieldnames=list(pairs[0]))
            writer.writeheader()
            writer.writerows(pairs)
    print("%d pairs compared; %d predictions refused by the orbit" % (len(pairs), len(refused)))
    for name, designation, kind, why in sorted(set(refused))[:20]:
        print("  refused: %s %s (%s): %s" % (name, designation, kind, why.splitlines()[0] if why else ""))
    print()
    print("| Fit | Band after the arc | Pairs | Objects | Median error line | Median error orbit | Orbit / line "
          "| Orbit within 1σ RA | Orbit within 1σ Dec |")
    print("|---|---|---:|---:|---:|---:|---:|---:|---:|")
    for kind in holdout.KINDS:
        for index, (label, _, high) in enumerate(holdout.BANDS):
            if high > 2 * LONGEST:
                continue
            rows = [p for p in pairs if p["kind"] == kind and holdout.band_of(p["after"]) == index]
            if not rows:
                print("| %s | %s | 0 | 0 | | | | | |" % (kind, label))
                continue
            line = holdout.median([p["line"] for p in rows])
            orbit = holdout.median([p["orbit"] for p in rows])
            within_ra = 100 * sum(p["orbitRa"] <= 1 for p in rows) / len(rows)
            within_dec = 100 * sum(p["orbitDec"] <= 1 for p in rows) / len(rows)
            objects = len({(p["file"], p["object"]) for p in rows})
            print("| %s | %s | %d | %d | %.1f\" | %.1f\" | %.2f | %.0f %% | %.0f %% |" % (
                kind, label, len(rows), objects, line, orbit, orbit / line if line else math.nan,
                within_ra, within_dec))
    return 0


if __name__ == "__main__":
    sys.exit(main())
