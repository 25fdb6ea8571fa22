// A temporary file holding these bytes, for the tests that read files;
// the caller removes it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace trasel::testing {

inline std::string WriteTemporaryFile(const std::string& bytes)
{
    char path[] = "/tmp/trasel-input-XXXXXX";
    const int descriptor = mkstemp(path);
    EXPECT_GE(descriptor, 0);
    std::FILE* file = fdopen(descriptor, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

}  // namespace trasel::testing
