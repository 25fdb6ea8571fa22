// Where each observation's observer stood, read from the records, and the
// observations as the orbit's fit takes them. A record names its station
// in columns 78-80; a satellite's (column 15 "S") or a roving observer's
// ("V") place comes on a second line that follows it (column 15 "s" or
// "v"):
//   s: column 33 "1" (km) or "2" (au); x, y, z geocentric on the ICRS's
//      axes in columns 35-45, 47-57, 59-69, each with its sign first
//   v: longitude east in columns 35-44, latitude 46-55 (degrees, WGS84),
//      height 57-61 (metres)
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/ephemeris.h"
#include "orbit/orbit_fit.h"
#include "sky/observatory_codes.h"
#include "sky/observer_position.h"

namespace trasel::orbit {

// What the records say of one observation's observer, beside the kept
// observation itself.
struct SiteNote {
    std::size_t LineIndex = 0;               // of the first line, from 0
    char Type = ' ';                         // column 15 of the first line
    std::optional<sky::ObserverSite> Given;  // from the second line
    double PrecisionRa = 0;                  // arcseconds on the sky: the unit of the last digit given
    double PrecisionDec = 0;                 // arcseconds
    std::optional<double> Magnitude;         // columns 66-70
    char Band = ' ';                         // column 71
};

// The note of an 80-column record: its type, the precision of its digits,
// its magnitude and band.
SiteNote NoteOf(std::string_view record, std::size_t lineIndex);

// An ADES observation's texts of its observer, precision and magnitude.
struct ObserverTexts {
    std::string_view Sys, Ctr, Pos1, Pos2, Pos3;  // ICRF_KM, ICRF_AU (geocentric: ctr 399) or WGS84
    std::string_view RmsRa, RmsDec;               // arcseconds
    std::string_view Mag, Band;
};

// The note of an ADES observation: a place given by sys and pos (type S,
// or V for WGS84), the rms as the precision, the magnitude and the first
// letter of its band. A text that is not a number, or a place not about
// the Earth's centre, throws TraselError naming location.
SiteNote NoteOf(const ObserverTexts& texts, std::size_t lineIndex, std::string_view location);

// The place a second line ("s" or "v" in column 15) gives. A field that is
// not a number throws TraselError naming the line (from 1) and its columns.
sky::ObserverSite SecondLinePlace(std::string_view line, std::size_t lineIndex);

// Whether a second line belongs to the record before it: the same
// designation (columns 1-12), time (16-32) and station (78-80).
bool SecondLineFollows(std::string_view record, std::string_view second);

// The observations ready for the fit: each observer's heliocentric place,
// each observation's sigmas (the larger of sigma, arcseconds, and the unit
// of its last digit). station: the kept code; notes in the same order.
// Throws OrbitFailure for an observation whose observer cannot be placed,
// naming its line: a code the list does not hold, a satellite or roving
// record without its second line.
struct Kept {
    Observation Reading;
    std::string Station;
    SiteNote Note;
};
std::vector<Observed> ObservedOf(const std::vector<Kept>& kept, const sky::ObservatoryList& codes, double sigma,
                                 sky::ObserverPlaces& places, bool& timeScaleDubious);

// An observer's site for a listing: the code's station, or the Earth's
// centre for code 500.
sky::ObserverSite SiteOfCode(const sky::ObservatoryList& codes, std::string_view code);

}  // namespace trasel::orbit
