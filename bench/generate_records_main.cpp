// trasel-bench-records N [OBJECTS]: writes records 0..N-1 of the benchmark
// object to standard output, one per line; with OBJECTS, record i belongs to
// object i % OBJECTS (its own designation in columns 6-12), so the objects'
// lines are interleaved.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/record_generator.h"

namespace {

bool ReadCount(const char* text, unsigned long long& value)
{
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv)
{
    unsigned long long count = 0, objects = 0;
    if (argc < 2 || argc > 3 || !ReadCount(argv[1], count) ||
        (argc == 3 && (!ReadCount(argv[2], objects) || objects == 0))) {
        std::fprintf(stderr, "usage: trasel-bench-records N [OBJECTS]\n");
        return 64;
    }
    for (unsigned long long i = 0; i < count; ++i) {
        std::string line = trasel::bench::Record(i);
        if (objects > 0) {
            char designation[16];
            std::snprintf(designation, sizeof designation, "X%06llu", i % objects % 1000000);
            line.replace(5, 7, designation);
        }
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
