// The observatory code list: where each three-character code stands on the
// Earth, read from the Minor Planet Center's ObsCodes.html page.
//
// The page holds a <pre> block of fixed columns, one code a line:
//   columns  1-3   the code
//   columns  5-13  longitude east of Greenwich, degrees
//   columns 14-21  rho cos phi', Earth radii (phi' the geocentric latitude)
//   columns 22-30  rho sin phi', Earth radii, with its sign
//   columns 31-    the name
// "568 204.5278 0.94171 +0.33725 Maunakea" is Maunakea at 204.5278 deg east.
// Blank constants mark an observer with no fixed place on Earth (a space
// telescope, a roving observer).
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace trasel::sky {

// A place on the Earth's surface, as the list gives it.
struct Observatory {
    std::string Code;
    double LongitudeEast;  // degrees, 0 <= lon < 360 as listed
    double RhoCosPhi;      // Earth radii
    double RhoSinPhi;      // Earth radii, negative south of the equator
    std::string Name;
};

// One line of the list: the constants are absent for observers without a
// fixed place on Earth.
struct ObservatoryEntry {
    std::string Code;
    std::optional<double> LongitudeEast;
    std::optional<double> RhoCosPhi;
    std::optional<double> RhoSinPhi;
    std::string Name;
};

using ObservatoryList = std::map<std::string, ObservatoryEntry, std::less<>>;

// Bounds on what is read: the real list is some 150 KB of lines under 100
// characters.
inline constexpr std::size_t kMostListBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMostLineBytes = 4096;

// Reads the page's text. Lines outside the <pre> block, the column heading
// ("Code  Long. ...") and blank lines are passed over. A line that is not a
// code line (code not three letters or digits, a constant that is not a
// number, some constants blank and others not, a code listed twice) throws
// TraselError naming sourceName and the line number counted from 1:
// "ObsCodes.html line 7: longitude '2.2x' is not a number". A line longer
// than kMostLineBytes is refused alike. Control bytes of a name are kept
// as \xHH.
ObservatoryList ParseObservatoryCodes(std::string_view text, std::string_view sourceName);

// Reads the list from a file; a file that cannot be read, or holds more than
// kMostListBytes, throws TraselError.
ObservatoryList ReadObservatoryCodes(const std::string& path);

// The place of a code. Throws TraselError for a code the list does not hold
// ("unknown observatory code 'XYZ'"), one without a fixed place on Earth
// ("... has no fixed place on Earth ...") and the geocentric code 500, which
// has no horizon.
Observatory FindObservatory(const ObservatoryList& list, std::string_view code);

// Where the program finds the list when no --obscodes FILE is given: the
// installed copy, share/trasel/ObsCodes.html beside the program's bin/
// directory or under the build's install prefix, when it exists; else the
// copy in the source tree, so that a program run from its build directory
// finds it too.
std::string DefaultObservatoryCodesPath();

}  // namespace trasel::sky
