// trasel-cli: the ephemeris calculation of the Trasel window for scripts and
// for observation records kept in files.
#include <string_view>
#include <vector>

#include "cli/command_line_run.h"

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return trasel::cli::RunCommandLine(arguments);
}
