#!/usr/bin/python3
"""Expected values of observer_position_test.cpp, worked out with astropy
(Debian's python3-astropy) apart from the program: the Earth's heliocentric
place plus the station's geocentric one, in au on the ICRS's axes.

    /usr/bin/python3 tests/sky/observer_reference.py
"""
import math, warnings
from astropy import units as u
from astropy.coordinates import EarthLocation, get_body_barycentric
from astropy.time import Time
from astropy.utils import iers
iers.conf.auto_download = False
iers.conf.auto_max_age = None
iers.conf.iers_degraded_accuracy = "ignore"
warnings.simplefilter("ignore")
def station(lon, c, s):
    r = 6378.137 * u.km; lam = math.radians(lon)
    return EarthLocation.from_geocentric(r*c*math.cos(lam), r*c*math.sin(lam), r*s)
cases = [("568", station(204.5278, 0.94171, +0.33725), "2020-06-01T10:00:00"),
         ("W84", station(289.19358, 0.865572, -0.499793), "2015-01-20T03:30:00"),
         ("roving", EarthLocation.from_geodetic(237.76096*u.deg, 38.11385*u.deg, 0*u.m), "2021-08-26T04:36:23"),
         ("500", None, "2010-03-27T09:23:12")]
for name, loc, iso in cases:
    t = Time(iso, scale="utc")
    earth = (get_body_barycentric("earth", t) - get_body_barycentric("sun", t)).xyz.to(u.au).value
    if loc is not None:
        pos, vel = loc.get_gcrs_posvel(t)
        g = pos.xyz.to(u.au).value
    else:
        g = [0,0,0]
    p = [earth[k] + g[k] for k in range(3)]
    print('{"%s", "%s", %.4f, {%.12f, %.12f, %.12f}},  // TT JD %.9f' % (name, iso, t.tt.jd - 2451545.0, p[0], p[1], p[2], t.tt.jd))
