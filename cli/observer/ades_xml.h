// The ADES XML reader, on pugixml: every observation element of the
// document in document order, whether it stands in ades/obsBlock/obsData
// or directly in ades.
//
// optical elements are read into positions (or found invalid); radar,
// offset and occultation elements are given as non-positions with their
// reason. Other elements (obsContext, the residual elements, localUse) are
// passed over. Leading and trailing blanks of every element's text are
// ignored, as ADES says. Each record's location names its element and the
// line it starts on: "optical #3 (line 42)", counted from 1 per element
// name.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "cli/observer/ades_record.h"

namespace trasel::observer {

// Reads the document (UTF-8; a byte order mark is passed over) and gives
// each observation's record to each, invalid ones included. Throws
// AdesInputError, located at a line, when the document is not well-formed
// XML, is not in UTF-8, or its root element is not "ades". The document is
// parsed whole into memory before the first record is given.
void ReadAdesXml(std::string_view document, const std::function<void(AdesRecord&&)>& each);

// The records of ReadAdesXml, all of them.
std::vector<AdesRecord> ReadAdesXml(std::string_view document);

}  // namespace trasel::observer
