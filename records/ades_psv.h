// The ADES PSV reader: pipe-separated values with a header, read one line
// at a time so that a file of any size needs no more memory than a line.
//
// The rules of the format, as this reader applies them:
// - Lines starting with '#' or '!' (blanks before allowed) are the header
//   (context) records; they are passed over. So are blank lines.
// - A keyword record is a line whose "|"-separated tokens, blanks stripped,
//   all start with a lower-case letter: it names the columns of the data
//   records after it, in its order. Each new keyword record starts a new
//   block with its own columns; so does "# observatory", which opens a new
//   obsBlock whose data records wait for their keyword record.
// - A data record has exactly as many fields as its keyword record; each
//   field is trimmed of its padding blanks; an empty field is an element
//   the observation does not have.
// - A data record's type is told by its non-empty fields: delay, doppler,
//   trx, rcv or frq make it radar; raStar or decStar an occultation;
//   obsCenter, deltaRA, deltaDec, dist or pa an offset; else it is optical.
// - Every block needs obsTime and one of permID, provID, artSat, trkSub;
//   an optical record needs the stn, ra and dec columns as well.
// - A UTF-8 byte order mark before the first line is passed over.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "records/ades_record.h"

namespace trasel::records {

class AdesPsvReader {
public:
    // No ADES record comes near this; a longer line is refused, not held.
    static constexpr std::size_t kMostLineBytes = std::size_t{1} << 16;

    // The next line of the file (without its line break; a CR before it is
    // trimmed like padding), or its first kMostLineBytes + 1 bytes when its
    // whole length is more. A data record gives its record, an invalid one
    // included (Kind Invalid, Location "line N"); every other line gives
    // nothing. A data or keyword record longer than kMostLineBytes is
    // invalid. Never throws.
    std::optional<AdesRecord> ReadLine(std::string_view line, std::size_t length);
    std::optional<AdesRecord> ReadLine(std::string_view line) { return ReadLine(line, line.size()); }

    // The lines read so far: the number of the last one.
    std::size_t LineNumber() const { return lineNumber_; }

    // The names the reader looks for in a keyword record.
    enum Column {
        PermId,
        ProvId,
        ArtSat,
        TrkSub,
        Mode,
        Station,
        ObsTime,
        Ra,
        Dec,
        Trx,
        Rcv,
        Delay,
        Doppler,
        Frq,
        RaStar,
        DecStar,
        ObsCenter,
        DeltaRa,
        DeltaDec,
        Dist,
        Pa,
        Deprecated,
        Sys,
        Ctr,
        Pos1,
        Pos2,
        Pos3,
        RmsRa,
        RmsDec,
        Mag,
        Band,
        kColumnCount
    };

private:
    struct Block {
        std::size_t KeywordLine = 0;
        std::size_t FieldCount = 0;
        std::array<std::optional<std::size_t>, kColumnCount> Index{};
        std::string Error;  // the keyword record's fault, reported by each of its data records
    };

    void StartBlock(std::string_view keywordRecord, std::size_t length);
    AdesRecord ReadDataRecord(std::string_view line);
    AdesRecord Invalid(std::string message) const;

    std::size_t lineNumber_ = 0;
    std::size_t blockStartLine_ = 0;  // the last "# observatory" that closed a block
    std::optional<Block> block_;
};

}  // namespace trasel::records
