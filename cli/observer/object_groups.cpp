#include "cli/observer/observer.h"

namespace trasel::observer {

std::string ObjectKey(std::string_view line)
{
    std::string number = Trim(Substring(line, 1, 5));
    if (!number.empty())
        return number;
    // A leading blank keeps a provisional key apart from any number.
    return " " + Trim(Substring(line, 6, 7));
}

}  // namespace trasel::observer
