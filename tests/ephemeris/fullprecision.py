#!/usr/bin/env python3
"""Expected values of the full-digit reading test, worked out with exact
rationals: each decimal text and each operation rounded to the 64-bit
significand of the extended format, each stored value to a double's 53
bits, in the order the reader works. Prints the hexadecimal doubles of
time, right ascension and declination."""

from fractions import Fraction as F
import datetime
import math
def rnd(x, bits):
    if x == 0: return x
    s = -1 if x < 0 else 1; x = abs(x)
    e = math.floor(math.log2(x.numerator) - math.log2(x.denominator))
    # adjust e so that 2^e <= x < 2^(e+1)
    while F(2)**e > x: e -= 1
    while F(2)**(e+1) <= x: e += 1
    scale = F(2)**(bits-1-e)
    m = x*scale
    fl = m.numerator // m.denominator
    r = m - fl
    if r > F(1,2) or (r == F(1,2) and fl % 2 == 1): fl += 1
    return s*F(fl)/scale
L=lambda x: rnd(F(x),64); D=lambda x: rnd(F(x),53)
def obs(year,month,day,frac,h,m,s,sign,dd,dm,ds):
    serial=(datetime.date(year,month,day)-datetime.date(1899,12,30)).days
    t=D(L(serial+L(F("0."+frac))))
    ra_partial=L(h+L(F(m)/60)); ra_h=D(L(ra_partial+L(L(F(s))/3600))); ra=D(L(ra_h*15))
    dec_partial=L(dd+L(F(dm)/60)); dec=D(L(dec_partial+L(L(F(ds))/3600)))
    if sign=='-': dec=-dec
    return [float(x).hex() for x in (t,ra,dec)]
print("full", obs(2025,11,13,"588963",2,54,"32.054","+",22,24,"23.03"))
print("listing", obs(2025,11,13,"58896",2,54,"32.05","+",22,24,"23.0"))
print("full neg", obs(2010,3,27,"457338",6,54,"45.173","-",42,55,"39.86"))
