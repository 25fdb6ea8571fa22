// The key that groups a file's records into objects.
#pragma once

#include <string_view>

namespace trasel::analysis {

// The key as observers name an object: the number in columns 1-5 when there
// is one, else the provisional or temporary designation in columns 6-12,
// both trimmed; numbered tells which of the two it is. So "03666" with
// "J38W00Q" in 6-12 is still the numbered object 03666. The key is a view
// into the line.
std::string_view ObjectKeyView(std::string_view line, bool& numbered);

}  // namespace trasel::analysis
