// Counting lines as XML does, fast enough to run over a whole document.
#pragma once

#include <cstddef>

namespace trasel::records {

// The line breaks in [from, to) as XML counts them: a LF, a CR LF and a
// lone CR each end one line. A CR as the last byte counts as a lone one.
std::size_t CountXmlLineBreaks(const char* from, const char* to);

}  // namespace trasel::records
