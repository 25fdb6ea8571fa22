// What is judged of a fit beyond its straight lines: the motion's rates,
// the residuals and whether the motion shows straight, the uncertainty of
// each predicted position, the warnings a listing gives, and the grouping
// of a file's records into objects. Standard library and the core only;
// nothing here prints.
//
//   fitted_track.h      the kept observations of a track with its fit
//   motion_rates.h      rates in RA*cos(Dec) and Dec, position angle
//   residuals.h         observed - fitted, RMS, the linearity judgement
//   uncertainty.h       the scatter, the 1-sigma of a prediction, FitQuality
//   listing_warnings.h  values out of range, far rows, rows past a pole
//   object_key.h        which object a record belongs to
//   object_index.h      objects found by their key
#pragma once

#include "analysis/fitted_track.h"
#include "analysis/listing_warnings.h"
#include "analysis/motion_rates.h"
#include "analysis/object_index.h"
#include "analysis/object_key.h"
#include "analysis/residuals.h"
#include "analysis/uncertainty.h"
