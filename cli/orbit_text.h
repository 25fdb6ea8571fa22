// The orbit as text and as JSON: its elements, how it was found, and each
// observation's residual against it with the outliers set aside.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/orbit_listing.h"
#include "cli/row_extras.h"

namespace trasel::cli {

// The lines --residuals appends after the listing under --model orbit.
void WriteOrbitResidualTable(const OrbitSummary& orbit, const std::function<void(const std::string& line)>& line);

// {"epoch", "a", "e", "i", "node", "perihelionArgument", "meanAnomaly", "q",
// "determination", "rms", "observations", "rejected"}
nlohmann::ordered_json OrbitJson(const OrbitSummary& orbit);
nlohmann::ordered_json OrbitResidualsJson(const OrbitSummary& orbit);
nlohmann::ordered_json GeometryJson(const OrbitGeometry& geometry);

// "1.2345  2.1000  165.2  8.1  17.3": the columns --geometry adds (delta and
// r in au, elongation and phase angle in degrees, V; "-" without H).
std::string GeometryColumns(const OrbitGeometry& geometry);
inline constexpr const char* kGeometryColumnsHeader = "  delta au  r au  elong deg  phase deg  V";

}  // namespace trasel::cli
