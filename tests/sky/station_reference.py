#!/usr/bin/python3
"""Expected values of station_sky_test.cpp and observing_night_test.cpp,
worked out with astropy (Debian's python3-astropy) apart from the program.

    /usr/bin/python3 tests/sky/station_reference.py

prints C++ table rows: paste them into the tests' tables. No network: the
IERS tables bundled with astropy (UT1 - UTC and polar motion up to the end of
2022) are used as they are, so the dates stay before 2023 and the program's
neglect of UT1 - UTC and polar motion is part of what the tests measure.
Refraction is off (pressure 0), as in the program.

The stations' places come from the parallax constants of the observatory
code list (Earth radius 6378.137 km), copied here."""
import math
import warnings
from datetime import datetime, timedelta

import numpy as np
from astropy import units as u
from astropy.coordinates import AltAz, EarthLocation, SkyCoord, get_body, get_sun
from astropy.time import Time
from astropy.utils import iers

iers.conf.auto_download = False
iers.conf.auto_max_age = None
# Past the bundled tables (the program rows of 2025) astropy takes UT1 - UTC
# as 0 and no polar motion, as the program does.
iers.conf.iers_degraded_accuracy = "ignore"
warnings.simplefilter("ignore")

# code: (longitude east, rho cos phi', rho sin phi')
STATIONS = {
    "568": (204.5278, 0.94171, +0.33725),    # Maunakea
    "G96": (249.21128, 0.845107, +0.533611),  # Mt. Lemmon
    "J95": (358.55301, 0.624152, +0.778715),  # Great Shefford
    "W84": (289.19358, 0.865572, -0.499793),  # Cerro Tololo
    "309": (289.59569, 0.909943, -0.414336),  # Cerro Paranal
    "259": (19.22586, 0.349828, +0.933688),   # EISCAT Tromso, 69.5 deg north
    "P48": (123.32403, 0.258064, -0.963413),  # Concordia Station, 75 deg south
    "D29": (118.4639, 0.84204, +0.53767),     # Purple Mountain Observatory, XuYi Station
}
EPOCH = datetime(1899, 12, 30)


def location(code):
    lon, c, s = STATIONS[code]
    r = 6378.137 * u.km
    lam = math.radians(lon)
    return EarthLocation.from_geocentric(r * c * math.cos(lam), r * c * math.sin(lam), r * s)


def day_value(iso):
    return (datetime.fromisoformat(iso) - EPOCH) / timedelta(days=1)


def iso_of(value):
    return (EPOCH + timedelta(days=value)).isoformat(timespec="milliseconds")


def frame(code, time):
    return AltAz(obstime=time, location=location(code), pressure=0 * u.hPa)


def illumination(sun, moon):
    """The illuminated fraction from the phase angle at the Moon, both bodies
    as seen from the station (their distances kept by the transform)."""
    elongation = sun.separation(moon).rad
    phase = math.atan2(sun.distance.au * math.sin(elongation),
                       moon.distance.au - sun.distance.au * math.cos(elongation))
    return (1 + math.cos(phase)) / 2


# (name, code, UTC, ("radec", ra, dec) or ("altaz", alt, az))
CASES = [
    ("568 ecliptic evening", "568", "2019-03-21T06:00:00", ("radec", 150.0, 12.0)),
    ("568 north pole", "568", "2019-03-21T06:00:00", ("radec", 37.95, 89.26)),
    ("568 near horizon", "568", "2021-08-14T10:30:00", ("altaz", 0.5, 250.0)),
    ("G96 high", "G96", "2022-01-10T08:15:00", ("radec", 120.5, 25.25)),
    ("G96 below horizon", "G96", "2022-01-10T08:15:00", ("radec", 300.0, -60.0)),
    ("J95 circumpolar low", "J95", "2020-12-21T23:00:00", ("radec", 10.0, 80.0)),
    ("J95 just above horizon", "J95", "2020-06-21T21:30:00", ("altaz", 1.0, 10.0)),
    ("W84 south pole", "W84", "2018-05-05T03:00:00", ("radec", 320.0, -89.5)),
    ("W84 full moon sky", "W84", "2022-11-08T04:00:00", ("radec", 30.0, 15.0)),
    ("309 near horizon east", "309", "2017-09-01T01:00:00", ("altaz", 2.0, 95.0)),
    ("309 galactic centre", "309", "2017-09-01T01:00:00", ("radec", 266.4, -28.9)),
    ("259 winter noon", "259", "2021-12-21T11:00:00", ("radec", 200.0, 60.0)),
    ("259 midnight sun", "259", "2021-06-21T23:00:00", ("radec", 280.0, 38.8)),
    ("P48 south", "P48", "2015-07-01T16:00:00", ("radec", 83.8, -69.3)),
    ("P48 north horizon", "P48", "2015-07-01T16:00:00", ("altaz", 0.2, 0.0)),
    ("568 near new moon", "568", "2000-01-06T12:00:00", ("radec", 283.0, -22.0)),
]


def station_rows():
    print("    // name, code, UTC (days from 30/12/1899), RA, Dec, altitude, azimuth, Sun altitude,")
    print("    // Moon separation, Moon illuminated fraction")
    for name, code, iso, (kind, a, b) in CASES:
        t = Time(iso, scale="utc")
        f = frame(code, t)
        if kind == "radec":
            target = SkyCoord(a * u.deg, b * u.deg, frame="icrs")
        else:
            target = SkyCoord(alt=a * u.deg, az=b * u.deg, frame=f).transform_to("icrs")
        ra, dec = target.ra.deg, target.dec.deg
        seen = target.transform_to(f)
        sun = get_sun(t).transform_to(f)
        moon = get_body("moon", t, location(code)).transform_to(f)
        print(f'    {{"{name}", "{code}", {day_value(iso)!r}, {ra:.9f}, {dec:.9f}, '
              f"{seen.alt.deg:.5f}, {seen.az.deg:.5f}, {sun.alt.deg:.5f}, "
              f"{seen.separation(moon).deg:.5f}, {illumination(sun, moon):.5f}}},")


def crossing(times, f, lo, hi):
    """Bisection of f between the minutes lo and hi, to 0.01 s."""
    a, b = times[lo], times[hi]
    fa = f(a)
    while (b - a) * 86400 > 0.01:
        m = (a + b) / 2
        if (f(m) >= 0) == (fa >= 0):
            a = m
        else:
            b = m
    return (a + b) / 2


def night_rows():
    # One night per case: the station, the start (local morning or later, so
    # the night is the coming one), a fixed star and the limits.
    nights = [
        ("568", "2021-11-05T20:00:00", 56.75, 24.1167, 20.0, -12.0),
        ("W84", "2022-06-15T16:00:00", 266.4, -28.9, 30.0, -18.0),
        ("259", "2021-12-20T09:00:00", 200.0, 60.0, 20.0, -12.0),
        ("259", "2021-06-20T09:00:00", 200.0, 60.0, 20.0, -12.0),
    ]
    print("    // code, start, RA, Dec, minimum altitude, maximum Sun altitude; then the")
    print("    // expected times (days, -1 for none): nautical dusk, nautical dawn,")
    print("    // astronomical dusk, astronomical dawn, first spell's start and end,")
    print("    // highest altitude and its time; the Sun's lowest altitude")
    for code, start_iso, ra, dec, min_alt, max_sun in nights:
        lon = STATIONS[code][0]
        lon = lon - 360 if lon > 180 else lon
        start = day_value(start_iso)
        local = start + lon / 360
        midnight = math.floor(local - 0.25) + 1
        w0 = midnight - 0.5 - lon / 360
        grid = w0 + np.arange(0, 1441) / 1440
        star = SkyCoord(ra * u.deg, dec * u.deg, frame="icrs")

        def when(value):
            return Time(value + 15018.0, format="mjd", scale="utc")

        def sun_alt(value):
            return get_sun(when(value)).transform_to(frame(code, when(value))).alt.deg

        def star_alt(value):
            return star.transform_to(frame(code, when(value))).alt.deg

        tg = when(grid)
        f = frame(code, tg)
        sun = get_sun(tg).transform_to(f).alt.deg
        obj = star.transform_to(f).alt.deg

        def events(limit):
            above = sun >= limit
            ends = begins = -1.0
            for i in range(1, len(grid)):
                if above[i - 1] and not above[i] and ends < 0:
                    ends = crossing(grid, lambda v: sun_alt(v) - limit, i - 1, i)
                if not above[i - 1] and above[i]:
                    begins = crossing(grid, lambda v: sun_alt(v) - limit, i - 1, i)
            return ends, begins

        nd, nn = events(-12.0)
        ad, an = events(-18.0)
        margin = np.minimum(obj - min_alt, max_sun - sun)

        def margin_at(v):
            return min(star_alt(v) - min_alt, max_sun - sun_alt(v))

        inside = margin >= 0
        s0 = s1 = -1.0
        best = best_t = -1.0
        if inside.any():
            first = int(np.argmax(inside))
            s0 = grid[0] if first == 0 else crossing(grid, margin_at, first - 1, first)
            last = first
            while last + 1 < len(grid) and inside[last + 1]:
                last += 1
            s1 = grid[-1] if last == len(grid) - 1 else crossing(grid, margin_at, last, last + 1)
            k = first + int(np.argmax(obj[first:last + 1]))
            # the maximum near minute k by golden-section on 1 s
            a, b = max(s0, grid[max(k - 1, 0)]), min(s1, grid[min(k + 1, len(grid) - 1)])
            while (b - a) * 86400 > 0.5:
                m1, m2 = a + (b - a) * 0.382, a + (b - a) * 0.618
                if star_alt(m1) > star_alt(m2):
                    b = m2
                else:
                    a = m1
            best_t = (a + b) / 2
            best = star_alt(best_t)
            for edge in (s0, s1):
                if star_alt(edge) > best:
                    best, best_t = star_alt(edge), edge
        print(f'    {{"{code}", {start!r}, {ra}, {dec}, {min_alt}, {max_sun}, '
              f"{nd!r}, {nn!r}, {ad!r}, {an!r}, {s0!r}, {s1!r}, {best:.5f}, {best_t!r}, "
              f"{sun.min():.4f}}},")
        print(f"    // window {iso_of(w0)} .. {iso_of(w0 + 1)}")


def program_rows():
    """(23662) from fixtures/tracklets-23662-65558.obs seen from its own
    station D29 the next night: the straight lines fitted in exact rationals
    to its six records, the positions at the rows' times."""
    from fractions import Fraction as F
    from pathlib import Path
    records = [line.rstrip("\n") for line in open(Path(__file__).parent / "fixtures" / "tracklets-23662-65558.obs")
               if line.startswith("23662")]
    ts, ras, decs = [], [], []
    for line in records:
        year, month, day = int(line[15:19]), int(line[20:22]), int(line[23:25])
        ts.append((datetime(year, month, day) - EPOCH).days + F("0." + line[26:31]))
        ras.append((int(line[32:34]) + F(int(line[35:37]), 60) + F(line[38:43]) / 3600) * 15)
        dec = int(line[45:47]) + F(int(line[48:50]), 60) + F(line[51:55]) / 3600
        decs.append(-dec if line[44] == "-" else dec)

    def line_fit(ys):
        n, st, sy = len(ts), sum(ts), sum(ys)
        slope = (n * sum(t * y for t, y in zip(ts, ys)) - st * sy) / (n * sum(t * t for t in ts) - st * st)
        return slope, (sy - slope * st) / n

    (rb, ra0), (db, dec0) = line_fit(ras), line_fit(decs)
    print("    // UTC of the row, altitude, azimuth, Sun altitude, Moon separation, Moon illuminated fraction")
    for iso in ("2025-11-14T10:00:00", "2025-11-14T15:00:00", "2025-11-14T20:00:00", "2025-11-14T23:00:00"):
        value = F(day_value(iso)).limit_denominator(1440)
        ra, dec = float(ra0 + rb * value), float(dec0 + db * value)
        t = Time(iso, scale="utc")
        f = frame("D29", t)
        seen = SkyCoord(ra * u.deg, dec * u.deg, frame="icrs").transform_to(f)
        sun = get_sun(t).transform_to(f)
        moon = get_body("moon", t, location("D29")).transform_to(f)
        print(f'    {{"{iso}", {seen.alt.deg:.5f}, {seen.az.deg:.5f}, {sun.alt.deg:.5f}, '
              f"{seen.separation(moon).deg:.5f}, {illumination(sun, moon):.5f}}},")


def airmass_rows():
    print("    // altitude, Kasten & Young (1989) air mass")
    for h in (90.0, 60.0, 30.0, 10.0, 1.0, 0.0):
        x = 1 / (math.sin(math.radians(h)) + 0.50572 * (h + 6.07995) ** -1.6364)
        print(f"    {{{h}, {x:.6f}}},")


if __name__ == "__main__":
    station_rows()
    print()
    night_rows()
    print()
    airmass_rows()
    print()
    program_rows()
