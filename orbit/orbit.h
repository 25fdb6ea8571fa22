// An orbit about the Sun fitted to an object's positions, each seen from
// where its observer stood, and the orbit's predictions. Plain C++ with a
// few hand-written 6 x 6 routines; the observers' places come from the sky
// part.
//
//   two_body.h       a state carried over time by Kepler's laws
//   sky_direction.h  the astrometric place an observer sees, with light time
//   elements.h       the classical elements on the ecliptic of J2000.0
//   orbit_fit.h      the fit (ranging, then least squares on an arc grown
//                    from its middle) and its predictions
//   observer_sites.h where each observation's observer stood
//   orbit_ephemeris.h the predictions for one observer over a listing
//   magnitude.h      H fitted to the records' magnitudes, and V predicted
// attributable.h, ranging.h, least_squares.h, residual_model.h,
// population_prior.h and small_matrix.h are the fit's own.
#pragma once

#include "orbit/elements.h"
#include "orbit/magnitude.h"
#include "orbit/observer_sites.h"
#include "orbit/orbit_ephemeris.h"
#include "orbit/orbit_fit.h"
#include "orbit/sky_direction.h"
#include "orbit/two_body.h"
