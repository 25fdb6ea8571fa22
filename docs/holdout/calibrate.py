#!/usr/bin/env python3
"""Calibration of the unfollowed-motion term of --uncertainty on the pairs
of a hold-out run (holdout.py --pairs pairs.csv).

The model, per pair (d the time from the middle of the fitted arc in days,
v the speed in "/day):

    along  = v k_along |d| arc / (arc + tau) + a0 d^2
    across = v k_across |d| arc / (arc + tau) + a0 d^2
    short-arc swing: RA v k_short_ra s, Dec v k_short_dec s,
                     s = |d| / (1 + arc / tau_short)

along and across make an ellipse aligned with the motion (the error of the
fitted rate in speed and direction, which grows with the arc's own bend,
and an apparent acceleration a0 that does not vanish with the speed); the
short-arc swing is the observer's daily swing east and west, which a short
arc takes for motion and a longer one averages out. All are added to the
straight line's statistical covariance (per axis); the per-axis sigma is
the square root of the covariance's diagonal. A coordinate descent brings
every cell (kind of fit, band from one hour to five days, motion mainly in
RA or in Dec, axis) with at least MIN_PAIRS pairs within 50-90 % within
1 sigma, and then as close to 70 % as it can.

    python3 docs/holdout/calibrate.py pairs.csv [--show K_ALONG K_ACROSS K_SHORT_RA K_SHORT_DEC A0 TAU TAU_SHORT | --measured]
"""

import argparse
import csv
import math

BANDS = [("1-6 h", 1 / 24, 6 / 24), ("6 h-1 d", 6 / 24, 1.0), ("1-5 d", 1.0, 5.0)]
KINDS = ("first tracklet", "first two nights")
MIN_PAIRS = 10
TARGET = 0.70
LOW, HIGH = 0.50, 0.90


def read(path):
    pairs = []
    with open(path) as handle:
        for row in csv.DictReader(handle):
            pair = {k: (float(v) if k not in ("kind", "file", "object") and v != "" else v) for k, v in row.items()}
            pair["direction"] = "mainly RA" if abs(pair["rateRa"]) >= abs(pair["rateDec"]) else "mainly Dec"
            pairs.append(pair)
    return pairs


def sigmas(pair, k_along, k_across, k_short_ra, k_short_dec, a0, tau, tau_short):
    v = math.hypot(pair["rateRa"], pair["rateDec"])
    d = pair["fromMiddle"]
    drift = abs(d) * pair["arc"] / (pair["arc"] + tau)
    short = abs(d) / (1 + pair["arc"] / tau_short)
    along = v * k_along * drift + a0 * d * d
    across = v * k_across * drift + a0 * d * d
    east, north = (pair["rateRa"] / v, pair["rateDec"] / v) if v > 0 else (0.0, 1.0)
    cee = pair["statRa"] ** 2 + along ** 2 * east ** 2 + across ** 2 * north ** 2 + (v * k_short_ra * short) ** 2
    cnn = pair["statDec"] ** 2 + along ** 2 * north ** 2 + across ** 2 * east ** 2 + (v * k_short_dec * short) ** 2
    return math.sqrt(cee), math.sqrt(cnn)


def cells(pairs):
    grouped = {}
    for pair in pairs:
        for label, low, high in BANDS:
            if low <= pair["after"] < high:
                grouped.setdefault((pair["kind"], label, pair["direction"]), []).append(pair)
    return grouped


def coverage(grouped, parameters):
    """Per cell: pairs, share within 1 sigma in RA and in Dec; the sigmas of
    the model with these parameters, or (None) the program's own from the
    pairs file."""
    table = {}
    for key, rows in grouped.items():
        inside_ra = inside_dec = 0
        for pair in rows:
            s_ra, s_dec = sigmas(pair, *parameters) if parameters else (pair["sigmaRa"], pair["sigmaDec"])
            inside_ra += abs(pair["errorRa"]) <= s_ra
            inside_dec += abs(pair["errorDec"]) <= s_dec
        table[key] = (len(rows), inside_ra / len(rows), inside_dec / len(rows))
    return table


def score(table):
    """How far the worst cell lies outside 50-90 %, then the cells' summed
    distance from 70 %."""
    shares = [share for n, ra, dec in table.values() if n >= MIN_PAIRS for share in (ra, dec)]
    outside = max(max(LOW - share, share - HIGH, 0.0) for share in shares)
    return outside, sum(abs(share - TARGET) for share in shares)


def show(table):
    print("| Fit | Band after the arc | Motion | Pairs | Within 1σ RA | Within 1σ Dec |")
    print("|---|---|---|---:|---:|---:|")
    for kind in KINDS:
        for label, _, _ in BANDS:
            for direction in ("mainly RA", "mainly Dec"):
                n, ra, dec = table.get((kind, label, direction), (0, 0, 0))
                if n == 0:
                    print("| %s | %s | %s | 0 | | |" % (kind, label, direction))
                else:
                    print("| %s | %s | %s | %d | %.0f %% | %.0f %% |" % (kind, label, direction, n, 100 * ra, 100 * dec))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("pairs")
    parser.add_argument("--show", nargs=7, type=float)
    parser.add_argument("--measured", action="store_true", help="tabulate the program's own sigmas of the pairs")
    arguments = parser.parse_args()
    grouped = cells(read(arguments.pairs))
    if arguments.show or arguments.measured:
        table = coverage(grouped, arguments.show)
        print("worst cell %.0f points outside 50-90 %%" % (100 * score(table)[0]))
        show(table)
        return
    # Coordinate descent from a start, each parameter scaled in turn while
    # the score improves; the worst cell decides, the sum breaks ties.
    best = [0.02, 0.01, 0.08, 0.007, 1.0, 0.3, 0.1]
    best_score = score(coverage(grouped, best))
    improved = True
    while improved:
        improved = False
        for index in range(len(best)):
            for factor in (0.0, 0.5, 0.7, 0.85, 1.2, 1.4, 2.0):
                trial = list(best)
                trial[index] = best[index] * factor if best[index] else factor * 0.01
                if index >= 5 and trial[index] <= 0:
                    continue
                trial_score = score(coverage(grouped, trial))
                if trial_score < best_score:
                    best, best_score, improved = trial, trial_score, True
    table = coverage(grouped, best)
    print("best: k_along %.4g, k_across %.4g, k_short_ra %.4g, k_short_dec %.4g, a0 %.4g, tau %.4g, tau_short %.4g; "
          "worst cell %.0f points outside 50-90 %%" % (*best, 100 * best_score[0]))
    show(table)


if __name__ == "__main__":
    main()
