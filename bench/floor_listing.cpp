// The floor of the plain listing: only the work no listing of a file can
// avoid. It reads the file in 256 KB blocks, finds the line ends (LF, CRLF
// or a lone CR), converts the time, right ascension and declination of
// every line of 80 characters or more with the same extended-precision
// operations as the reader (plain digits only: the benchmark's records), and
// adds the same six sums of the fit in file order. It prints the count and
// the fitted slopes, so that a run can be checked against trasel-cli's.
//   trasel-bench-floor FILE
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBlock = 256 * 1024;

// The digits at line[from, from + count) as their number; -1 for anything
// else.
std::int64_t Digits(const char* line, std::size_t from, std::size_t count)
{
    std::int64_t value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const unsigned digit = static_cast<unsigned char>(line[i]) - '0';
        if (digit > 9)
            return -1;
        value = value * 10 + digit;
    }
    return value;
}

// Days from 30 December 1899 to the given civil date (proleptic Gregorian).
std::int64_t DayNumber(std::int64_t year, std::int64_t month, std::int64_t day)
{
    const std::int64_t a = (14 - month) / 12, y = year + 4800 - a, m = month + 12 * a - 3;
    const std::int64_t julian = day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
    return julian - 2415019;  // Julian day number of 30/12/1899
}

double Store(long double value)
{
    return static_cast<double>(value);
}

struct Sums {
    bool started = false;
    double origin = 0, firstRa = 0;
    double t = 0, ra = 0, raT = 0, tt = 0, dec = 0, decT = 0;
    std::uint64_t n = 0;

    // The reader's order of operations, then the accumulator's.
    void Add(const char* line)
    {
        const std::int64_t year = Digits(line, 15, 4), month = Digits(line, 20, 2), day = Digits(line, 23, 2);
        const std::int64_t fraction = Digits(line, 26, 5);
        const std::int64_t raH = Digits(line, 32, 2), raM = Digits(line, 35, 2);
        const std::int64_t raS = Digits(line, 38, 2) * 100 + Digits(line, 41, 2);
        const std::int64_t decD = Digits(line, 45, 2), decM = Digits(line, 48, 2);
        const std::int64_t decS = Digits(line, 51, 2) * 10 + Digits(line, 54, 1);
        if ((year | month | day | fraction | raH | raM | raS | decD | decM | decS) < 0)
            return;
        const double time = Store(static_cast<long double>(DayNumber(year, month, day)) + fraction / 100000.0L);
        const long double raPartial = raH + raM / 60.0L;
        const double raHours = Store(raPartial + (raS / 100.0L) / 3600.0L);
        const double ra = Store(raHours * 15.0L);
        const long double decPartial = decD + decM / 60.0L;
        double dec = Store(decPartial + (decS / 10.0L) / 3600.0L);
        if (line[44] == '-')
            dec = -dec;
        if (!started) {
            started = true;
            origin = time;
            firstRa = ra;
        }
        const double offset = Store(static_cast<long double>(time) - origin);
        t = Store(static_cast<long double>(t) + offset);
        this->ra = Store(static_cast<long double>(this->ra) + ra);
        raT = Store(static_cast<long double>(ra) * offset + raT);
        tt = Store(static_cast<long double>(offset) * offset + tt);
        this->dec = Store(static_cast<long double>(this->dec) + dec);
        decT = Store(static_cast<long double>(dec) * offset + decT);
        ++n;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: trasel-bench-floor FILE\n", stderr);
        return 64;
    }
    std::FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    std::vector<char> block(kBlock);
    std::string carried;  // a line split between two blocks
    Sums sums;
    bool afterCr = false;
    const auto line = [&sums](const char* text, std::size_t length) {
        if (length >= 80)
            sums.Add(text);
    };
    for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), file)) > 0;) {
        const char* start = block.data();
        const char* const end = block.data() + got;
        const char* at = start;
        if (afterCr && at < end && *at == '\n')
            start = ++at;
        afterCr = false;
        for (;;) {
            // The next LF, then a CR before it: each byte is scanned at most twice.
            const char* lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            const char* limit = lf != nullptr ? lf : end;
            const char* cr = static_cast<const char*>(std::memchr(at, '\r', static_cast<std::size_t>(limit - at)));
            const char* stop = cr != nullptr ? cr : lf;
            if (stop == nullptr)
                break;
            if (!carried.empty()) {
                carried.append(start, stop);
                line(carried.data(), carried.size());
                carried.clear();
            } else {
                line(start, static_cast<std::size_t>(stop - start));
            }
            at = stop + 1;
            if (*stop == '\r') {
                if (at < end && *at == '\n')
                    ++at;
                else if (at == end)
                    afterCr = true;
            }
            start = at;
        }
        carried.append(start, end);
    }
    if (!carried.empty())
        line(carried.data(), carried.size());
    std::fclose(file);

    const long double count = static_cast<long double>(sums.n);
    const long double denominator = count * sums.tt - static_cast<long double>(sums.t) * sums.t;
    const double raSlope = Store((count * sums.raT - static_cast<long double>(sums.t) * sums.ra) / denominator);
    const double decSlope = Store((count * sums.decT - static_cast<long double>(sums.t) * sums.dec) / denominator);
    std::printf("%llu observations, raSlope %a, decSlope %a\n", static_cast<unsigned long long>(sums.n), raSlope,
                decSlope);
    return 0;
}
