import math, numpy as np, erfa
K2 = 0.01720209895**2
MASS = {1: 1/6023600., 2: 1/408523.71, 4: 1/3098708., 5: 1/1047.3486, 6: 1/3497.898, 7: 1/22902.98, 8: 1/19412.24}  # Mercury..Neptune (3=EMB handled via Earth)
def planets(jd):
    out=[]
    for n,m in MASS.items():
        pv = erfa.plan94(2400000.5, jd-2400000.5, n)
        out.append((m, np.array(pv['p'] if pv.dtype.names else pv[0])))
    # Earth-Moon barycentre
    pv = erfa.plan94(2400000.5, jd-2400000.5, 3)
    out.append((1/328900.56, np.array(pv['p'] if pv.dtype.names else pv[0])))
    return out
def acc(jd, r, pert):
    a = -K2*r/np.linalg.norm(r)**3
    if pert:
        for m,p in planets(jd):
            d = p - r
            a += K2*m*(d/np.linalg.norm(d)**3 - p/np.linalg.norm(p)**3)
    return a
def integrate(jd0, r, v, days, pert, h=0.25):
    out={}
    t=0.0
    while t < days-1e-9:
        jd=jd0+t
        k1v=acc(jd,r,pert); k1r=v
        k2v=acc(jd+h/2,r+h/2*k1r,pert); k2r=v+h/2*k1v
        k3v=acc(jd+h/2,r+h/2*k2r,pert); k3r=v+h/2*k2v
        k4v=acc(jd+h,r+h*k3r,pert); k4r=v+h*k3v
        r=r+h/6*(k1r+2*k2r+2*k3r+k4r); v=v+h/6*(k1v+2*k2v+2*k3v+k4v); t+=h
        out[round(t,4)]=r.copy()
    return out
jd0=2460000.5
earth0 = erfa.epv00(jd0,0)[0]
worst={}
for (a,e,inc,Om,w,M) in [(2.7,0.1,10,80,70,0),(2.3,0.15,5,200,30,0),(3.1,0.05,12,120,300,0),(5.2,0.05,5,100,0,0)]:
    # place at opposition-ish: object along Earth's heliocentric direction
    eh = np.array(erfa.epv00(jd0,0)[0]['p'] if erfa.epv00(jd0,0)[0].dtype.names else erfa.epv00(jd0,0)[0][0])
    u = eh/np.linalg.norm(eh); r0 = u*a; 
    vdir = np.cross([0,0,1],u); vdir/=np.linalg.norm(vdir)
    v0 = vdir*math.sqrt(K2*(2/a - 1/a))  # circular at a
    tb = integrate(jd0, r0.copy(), v0.copy(), 30, False)
    pt = integrate(jd0, r0.copy(), v0.copy(), 30, True)
    for d in (1,5,10,30):
        eh = np.array(erfa.epv00(jd0+d,0)[0]['p'] if erfa.epv00(jd0+d,0)[0].dtype.names else erfa.epv00(jd0+d,0)[0][0])
        g1=tb[d]-eh; g2=pt[d]-eh
        ang=math.degrees(math.atan2(np.linalg.norm(np.cross(g1,g2)), np.dot(g1,g2)))*3600
        worst[(a,d)]=ang
for k,v in sorted(worst.items()): print("a %.1f after %2d d: %.2f arcsec" % (k[0],k[1],v))
