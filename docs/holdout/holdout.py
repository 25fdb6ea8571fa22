#!/usr/bin/env python3
"""Hold-out test of trasel-cli's --uncertainty on real observation files.

For every object with enough observations, fit its first night (and,
separately, its first two nights), predict each later observation of the
same object with trasel-cli, and compare the prediction with what was
observed: per axis |error| / sigma, and the share within 1 sigma, in bands
of time after the end of the fitted arc.

    python3 docs/holdout/holdout.py SAMPLES_DIR [--cli build/trasel-cli]
        [--pairs pairs.csv]

Standard library only. The sample files are read where they stand and never
written. An object is named by its number in columns 1-5 when there is one,
else by its designation in columns 6-12, within each file.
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

NON_POSITION = set("svrRxX")   # column 15: second lines, radar, low precision
NIGHT_GAP = 0.25               # days: a longer pause starts a new night
NIGHT_SPAN = 0.5               # days: a night never spans more than this
TRACKLET_GAP = 1.5 / 24        # days: one station's pause within a tracklet
MAX_PAIRS_PER_BAND = 30        # per object, fit kind and band: no object swamps a band
BANDS = [("< 1 h", 0, 1 / 24), ("1-6 h", 1 / 24, 6 / 24), ("6 h-1 d", 6 / 24, 1.0),
         ("1-5 d", 1.0, 5.0), ("5-10 d", 5.0, 10.0), ("> 10 d", 10.0, math.inf)]
KINDS = ("first tracklet", "first two nights")
EPOCH = datetime.datetime(2000, 1, 1)


class Observation:
    def __init__(self, line, time, ra, dec):
        self.line, self.time, self.ra, self.dec = line, time, ra, dec


def parse(line):
    """The observation of an 80-column line, or None when it holds no position."""
    line = line.rstrip("\n").rstrip("\r")
    if len(line) < 80 or line[14] in NON_POSITION:
        return None
    try:
        year, month, day = int(line[15:19]), int(line[20:22]), float(line[23:32])
        hours, minutes, seconds = int(line[32:34]), int(line[35:37]), float(line[38:44])
        sign = -1 if line[44] == "-" else 1
        degrees, arcmin, arcsec = int(line[45:47]), int(line[48:50]), float(line[51:56])
    except ValueError:
        return None
    date = datetime.datetime(year, month, 1) + datetime.timedelta(days=day - 1)
    time = (date - EPOCH).total_seconds() / 86400
    ra = 15 * (hours + minutes / 60 + seconds / 3600)
    dec = sign * (degrees + arcmin / 60 + arcsec / 3600)
    return Observation(line[:80], time, ra, dec)


def object_name(line):
    number = line[0:5].strip()
    return number if number else line[5:12].strip()


def read_objects(samples):
    objects = []
    for name in sorted(os.listdir(samples)):
        if name.endswith(".md"):
            continue
        groups = {}
        with open(os.path.join(samples, name), encoding="latin-1") as handle:
            for line in handle:
                observation = parse(line)
                if observation:
                    groups.setdefault(object_name(observation.line), []).append(observation)
        for designation, observations in groups.items():
            observations.sort(key=lambda o: o.time)
            objects.append((name, designation, observations))
    return objects


def nights(observations):
    """Runs of observations with pauses under NIGHT_GAP, each within NIGHT_SPAN."""
    runs = []
    for observation in observations:
        if runs and observation.time - runs[-1][-1].time < NIGHT_GAP \
                and observation.time - runs[-1][0].time < NIGHT_SPAN:
            runs[-1].append(observation)
        else:
            runs.append([observation])
    return runs


def first_tracklet(observations):
    """The first station's first run of observations with pauses under TRACKLET_GAP."""
    run = [observations[0]]
    for observation in observations[1:]:
        if observation.line[77:80] != run[0].line[77:80] or observation.time - run[-1].time >= TRACKLET_GAP \
                or observation.time - run[0].time >= NIGHT_SPAN:
            break
        run.append(observation)
    return run


def band_of(after):
    for index, (_, low, high) in enumerate(BANDS):
        if low <= after < high:
            return index
    return None


def spread_evenly(items, limit):
    if len(items) <= limit:
        return items
    return [items[round(i * (len(items) - 1) / (limit - 1))] for i in range(limit)]


def fits_and_targets(objects):
    """(kind, file, object, fitted, later) for first-tracklet and two-night fits."""
    cases = []
    for name, designation, observations in objects:
        runs = nights(observations)
        for kind in KINDS:
            if kind == KINDS[0]:
                fitted = first_tracklet(observations)
            elif len(runs) >= 2:
                fitted = runs[0] + runs[1]
            else:
                continue
            if len(fitted) < 2 or len({o.time for o in fitted}) < len(fitted):
                continue
            end = fitted[-1].time
            by_band = {}
            for o in observations[len(fitted):]:
                band = band_of(o.time - end)
                if band is not None:
                    by_band.setdefault(band, []).append(o)
            later = [o for band in sorted(by_band) for o in spread_evenly(by_band[band], MAX_PAIRS_PER_BAND)]
            if later:
                cases.append((kind, name, designation, fitted, later))
    return cases


def predict(cli, path, when):
    """trasel-cli's one-row JSON at a time rounded to the second."""
    moment = EPOCH + datetime.timedelta(seconds=round(when * 86400))
    result = subprocess.run([cli, "--format", "json", "--uncertainty", "--residuals", "--count", "000",
                             "--date", moment.strftime("%d/%m/%Y"), "--time", moment.strftime("%H:%M:%S"),
                             path], capture_output=True, text=True)
    if result.returncode != 0:
        return None
    document = json.loads(result.stdout)
    return document, (moment - EPOCH).total_seconds() / 86400


def wrap(degrees):
    return (degrees + 180) % 360 - 180


def compare(cli, case, directory, index):
    kind, name, designation, fitted, later = case
    path = os.path.join(directory, "fit-%d.obs" % index)
    with open(path, "w", encoding="latin-1") as handle:
        handle.write("".join(o.line + "\n" for o in fitted))
    start, end = fitted[0].time, fitted[-1].time
    pairs, failures, linear = [], 0, None
    for o in later:
        answer = predict(cli, path, o.time)
        if answer is None:
            failures += 1
            continue
        document, row_time = answer
        fit, row = document["fit"], document["rows"][0]
        linear = document["residuals"]["linear"]
        # The row stands at the rounded second; the fitted motion carries it
        # to the observation's own time.
        shift = o.time - row_time
        ra = row["ra"] + fit["raSlope"] * shift
        dec = row["dec"] + fit["decSlope"] * shift
        error_ra = wrap(o.ra - ra) * math.cos(math.radians(o.dec)) * 3600
        error_dec = (o.dec - dec) * 3600
        rate_ra = fit["raSlope"] * math.cos(math.radians(dec)) * 3600
        rate_dec = fit["decSlope"] * 3600
        statistical = statistical_sigma(document, fitted, o.time, dec)
        ellipse = row["uncertainty"].get("ellipse", {})
        pairs.append({"kind": kind, "file": name, "object": designation, "n": len(fitted),
                      "statRa": statistical[0], "statDec": statistical[1],
                      "major": ellipse.get("major"), "minor": ellipse.get("minor"),
                      "positionAngle": ellipse.get("positionAngle"),
                      "arc": end - start, "after": o.time - end, "fromMiddle": o.time - (start + end) / 2,
                      "rateRa": rate_ra, "rateDec": rate_dec, "errorRa": error_ra, "errorDec": error_dec,
                      "sigmaRa": row["uncertainty"]["raCosDec"], "sigmaDec": row["uncertainty"]["dec"]})
    return pairs, failures, linear


def statistical_sigma(document, fitted, when, dec, floor=0.5):
    """The straight line's own 1-sigma per axis at that time, as the
    program's documented formula gives it; for calibrating the other term
    offline (calibrate.py), never compared with the program's."""
    residuals = document["residuals"]
    n = len(fitted)
    sigmas = []
    for rms in (residuals["rmsRaCosDec"], residuals["rmsDec"]):
        sigma = math.sqrt(rms * rms * n / (n - 2)) if n > 2 else 0.0
        sigmas.append(max(sigma, floor))
    times = [o.time for o in fitted]
    mean = sum(times) / n
    scatter = sum((t - mean) ** 2 for t in times)
    factor = math.sqrt(1 / n + (when - mean) ** 2 / scatter)
    mean_cos = sum(math.cos(math.radians(o.dec)) for o in fitted) / n
    return sigmas[0] * factor * math.cos(math.radians(dec)) / mean_cos, sigmas[1] * factor


def median(values):
    values = sorted(values)
    middle = len(values) // 2
    return values[middle] if len(values) % 2 else (values[middle - 1] + values[middle]) / 2


def table(pairs):
    lines = ["| Fit | Band after the arc | Pairs | Objects | Within 1σ RA | Within 1σ Dec "
             "| Median \\|err\\|/σ RA | Median \\|err\\|/σ Dec | Beyond 3σ RA | Beyond 3σ Dec |",
             "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|"]
    for kind in KINDS:
        for index, (label, _, _) in enumerate(BANDS):
            rows = [p for p in pairs if p["kind"] == kind and band_of(p["after"]) == index]
            if not rows:
                lines.append("| %s | %s | 0 | 0 | | | | | | |" % (kind, label))
                continue
            ratio_ra = [abs(p["errorRa"]) / p["sigmaRa"] for p in rows]
            ratio_dec = [abs(p["errorDec"]) / p["sigmaDec"] for p in rows]
            objects = len({(p["file"], p["object"]) for p in rows})
            def share(ratios, test):
                return 100 * sum(test(r) for r in ratios) / len(rows)
            lines.append("| %s | %s | %d | %d | %.0f %% | %.0f %% | %.2f | %.2f | %.0f %% | %.0f %% |" % (
                kind, label, len(rows), objects,
                share(ratio_ra, lambda r: r <= 1), share(ratio_dec, lambda r: r <= 1),
                median(ratio_ra), median(ratio_dec),
                share(ratio_ra, lambda r: r > 3), share(ratio_dec, lambda r: r > 3)))
    return "\n".join(lines)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default=os.path.join(root, "build", "trasel-cli"))
    parser.add_argument("samples", help="the folder of observation files to hold out")
    parser.add_argument("--pairs", help="write every compared pair to this CSV file")
    parser.add_argument("--jobs", type=int, default=2)
    arguments = parser.parse_args()

    cases = fits_and_targets(read_objects(arguments.samples))
    pairs, failures, linear = [], 0, {kind: [0, 0] for kind in KINDS}
    with tempfile.TemporaryDirectory() as directory, \
            concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
        jobs = [pool.submit(compare, arguments.cli, case, directory, index) for index, case in enumerate(cases)]
        for case, job in zip(cases, jobs):
            found, failed, called_linear = job.result()
            pairs.extend(found)
            failures += failed
            if called_linear is not None:
                linear[case[0]][0] += called_linear
                linear[case[0]][1] += 1
    if arguments.pairs:
        with open(arguments.pairs, "w", newline="") as handle:
            writer = csv.DictWriter(handle, fieldnames=list(pairs[0]))
            writer.writeheader()
            writer.writerows(pairs)
    fits = [sum(c[0] == kind for c in cases) for kind in KINDS]
    print("Fits with later observations: %d of the first tracklet, %d of the first two nights; "
          "%d pairs compared, %d predictions refused by the program." % (fits[0], fits[1], len(pairs), failures))
    print("Called linear by --residuals: %d of %d first-tracklet fits, %d of %d two-night fits."
          % (linear[KINDS[0]][0], linear[KINDS[0]][1], linear[KINDS[1]][0], linear[KINDS[1]][1]))
    print()
    print(table(pairs))
    return 0


if __name__ == "__main__":
    sys.exit(main())
