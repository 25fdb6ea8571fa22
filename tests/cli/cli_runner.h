// Runs the built trasel-cli as a separate process and keeps its exit status,
// standard output and standard error.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/cli/digits_note.h"
#include "tests/support/process_runner.h"

namespace trasel::testing {

struct CliResult {
    int Status = -1;
    std::string Out;
    std::string Err;
};

inline std::string ReadWholeFile(const std::filesystem::path& path)
{
    return testing_support::ReadWholeFile(path.string());
}

// A scratch folder of one test, removed with it.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "trasel-observer-cli-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string WriteInput(const std::string& name, const std::vector<std::string>& lines)
    {
        std::ofstream file(folder / name, std::ios::binary);
        for (const std::string& line : lines)
            file << line << "\n";
        return (folder / name).string();
    }

    // trasel-cli with these arguments, in the "C" locale, standard input
    // empty; standard output caught, or written to outputTo when given.
    CliResult Cli(std::vector<std::string> arguments, const std::string& outputTo = {})
    {
        const testing_support::ProcessResult run =
            testing_support::RunProgram(TRASEL_CLI_PATH, std::move(arguments), "/dev/null", folder.string(), outputTo);
        EXPECT_NE(run.Status, -1) << "trasel-cli did not start or did not exit";
        return {run.Status, run.Out, run.Err};
    }

    std::filesystem::path folder;
};

}  // namespace trasel::testing
