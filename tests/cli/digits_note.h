// The note after a run whose records hold digits beyond the listing's
// (a day to six decimals, as most modern records give it), spelled out.
#pragma once

#include <string>

namespace trasel::testing {

inline const std::string kDigitsNoteLine =
    "trasel-cli: note: the records hold digits the listing does not read (columns 32, 44 or 56); "
    "--full-precision reads them\n";

}  // namespace trasel::testing
