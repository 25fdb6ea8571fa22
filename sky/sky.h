// The sky at an observatory: the code list's stations, where a position
// stands in a station's sky at a time (altitude, azimuth, airmass, the Sun
// and the Moon), and the coming night's twilight and observable spells.
// ERFA does the astronomy; nothing outside this part sees it.
//
//   observatory_codes.h  the code list and where each code stands
//   station_sky.h        a position in a station's sky at a time
//   observing_night.h    twilight and the observable time of a night
// station_frame.h is this part's own: the ERFA frames behind station_sky.
#pragma once

#include "sky/observatory_codes.h"
#include "sky/observing_night.h"
#include "sky/station_sky.h"
