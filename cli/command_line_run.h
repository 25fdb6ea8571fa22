// trasel-cli as a function: the arguments after the program's name in, the
// exit status out; the listing to standard output, messages to standard error.
#pragma once

#include <span>
#include <string_view>

namespace trasel::cli {

int RunCommandLine(std::span<const std::string_view> arguments);

}  // namespace trasel::cli
