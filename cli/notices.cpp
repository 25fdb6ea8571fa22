#include "cli/notices.h"

#include <sys/stat.h>

#include "analysis/listing_warnings.h"

namespace trasel::cli {

void WriteLine(std::FILE* file, std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
}

void Notice(std::FILE* err, std::string_view text)
{
    // One write: standard error may be unbuffered, and a run may have many notices.
    constexpr std::string_view kPrefix = "trasel-cli: ";
    std::string shown;
    shown.reserve(kPrefix.size() + text.size() + 1);  // the escapes aside, the whole line
    shown += kPrefix;
    AppendEscapingControlBytes(shown, text);
    shown += '\n';
    std::fwrite(shown.data(), 1, shown.size(), err);
}

bool OneSink(std::FILE* out, std::FILE* err)
{
    struct stat outStat {
    }, errStat{}, nullStat{};
    if (fstat(fileno(out), &outStat) != 0 || fstat(fileno(err), &errStat) != 0)
        return true;  // not known: keep the order
    const auto same = [](const struct stat& a, const struct stat& b) {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    };
    if (stat("/dev/null", &nullStat) == 0 && (same(outStat, nullStat) || same(errStat, nullStat)))
        return false;
    return same(outStat, errStat);
}

std::string FieldPlacePrefix(const std::optional<FieldLocation>& where)
{
    if (!where || where->FirstColumn == 0)
        return {};
    return analysis::PlaceText(*where) + ": ";
}

}  // namespace trasel::cli
