/*
 * Reads pipe-separated observation lines one at a time, keeping between calls only the line count
 * and the column layout of the current block. A keyword record replaces that layout; a data record
 * is split, matched to it, sorted into a type and handed on to be made into a record. Faults are
 * returned as invalid records, and a fault in a keyword record is held in the block and repeated
 * for each data record under it. Lines must come in file order, since each is read by the layout
 * before it.
 */
#include "records/ades_psv.h"

#include <utility>
#include <vector>

#include "records/input_format.h"

namespace trasel::records {
namespace {

// Indexed by Column, so the names must stand in the same order as that enumeration.
constexpr std::array<std::string_view, AdesPsvReader::kColumnCount> kColumnNames = {
    "permID", "provID",  "artSat", "trkSub", "mode",    "stn",       "obsTime", "ra",       "dec",  "trx", "rcv",
    "delay",  "doppler", "frq",    "raStar", "decStar", "obsCenter", "deltaRA", "deltaDec", "dist", "pa",  "deprecated",
    "sys",    "ctr",     "pos1",   "pos2",   "pos3",    "rmsRA",     "rmsDec",  "mag",      "band",
};

// The "|"-separated fields of a line, each trimmed of its padding.
std::vector<std::string> SplitFields(std::string_view line)
{
    // A line with n bars gives n + 1 fields, empty ones included: "a||b|" gives "a", "", "b" and
    // "". Dropping the empty ones would shift the columns after them.
    std::vector<std::string> fields;
    for (;;) {
        const std::size_t bar = line.find('|');
        fields.push_back(Trim(line.substr(0, bar)));
        if (bar == std::string_view::npos)
            return fields;
        line.remove_prefix(bar + 1);
    }
}

std::string_view SkipLeadingBlanks(std::string_view line)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return line;
}

std::string TooLong(std::size_t length)
{
    return std::to_string(length) + " bytes; an ADES PSV record has at most " +
           std::to_string(AdesPsvReader::kMostLineBytes);
}

}  // namespace

std::optional<AdesRecord> AdesPsvReader::ReadLine(std::string_view line, std::size_t length)
{
    // Counted before anything is passed over, so that the numbers in messages match the file,
    // blank and header lines included.
    if (++lineNumber_ == 1)
        line = WithoutByteOrderMark(line);
    const std::string_view start = SkipLeadingBlanks(line);
    // The emptiness test must come first, because front() needs at least one character.
    if (Trim(start).empty() || start.front() == '!')
        return std::nullopt;
    if (start.front() == '#') {
        // "# observatory" opens a new obsBlock: its data records need a
        // keyword record of their own.
        if (Trim(start.substr(1)) == "observatory" && block_) {
            // Done only when a block is open, so a "# observatory" ahead of the first keyword
            // record leaves blockStartLine_ at 0, and a second one in a row keeps the first one's
            // line.
            block_.reset();
            blockStartLine_ = lineNumber_;
        }
        return std::nullopt;
    }
    // Tested before the length: an overlong keyword record must still replace the old block, or
    // the data after it would be read by the wrong columns.
    if (IsAdesKeywordRecord(start)) {
        StartBlock(start, length);
        return std::nullopt;
    }
    // The whole line's length is compared, since line itself may hold only its beginning.
    if (length > kMostLineBytes)
        return Invalid("a line of " + TooLong(length));
    return ReadDataRecord(line);
}

void AdesPsvReader::StartBlock(std::string_view keywordRecord, std::size_t length)
{
    // Built apart and moved in at the end, so the new block takes nothing over from the old one.
    // Only the first fault found is kept.
    Block block;
    block.KeywordLine = lineNumber_;
    if (length > kMostLineBytes) {
        block.Error = "the keyword record of line " + std::to_string(lineNumber_) + " has " + TooLong(length);
        block_ = std::move(block);
        return;
    }
    const std::vector<std::string> names = SplitFields(keywordRecord);
    // Columns with names not in the table count here too: they get no index, but their fields must
    // be present in the data records.
    block.FieldCount = names.size();
    const std::string where = "the keyword record of line " + std::to_string(lineNumber_);
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t column = 0; column < kColumnCount; ++column) {
            if (names[i] != kColumnNames[column])
                continue;
            if (block.Index[column] && block.Error.empty())
                block.Error = where + " names " + names[i] + " twice";
            block.Index[column] = i;
        }
    }
    if (block.Error.empty() && !block.Index[ObsTime])
        block.Error = where + " has no obsTime column";
    if (block.Error.empty() && !block.Index[PermId] && !block.Index[ProvId] && !block.Index[ArtSat] &&
        !block.Index[TrkSub])
        block.Error = where + " has none of the columns permID, provID, trkSub";
    block_ = std::move(block);
}

AdesRecord AdesPsvReader::Invalid(std::string message) const
{
    AdesRecord record;
    record.Line = lineNumber_;
    record.Kind = AdesRecordKind::Invalid;
    record.Reason = std::move(message);
    return record;
}

AdesRecord AdesPsvReader::ReadDataRecord(std::string_view line)
{
    if (!block_ && blockStartLine_ == 0)
        return Invalid("a data record before any keyword record (permID|provID|...|obsTime|ra|dec)");
    if (!block_)
        return Invalid("a data record before the keyword record of the block that \"# observatory\" opens at line " +
                       std::to_string(blockStartLine_));
    const Block& block = *block_;
    if (!block.Error.empty())
        return Invalid(block.Error);
    const std::vector<std::string> fields = SplitFields(line);
    // Equal counts also guarantee that every stored index lies within fields, which the lookups
    // below rely on.
    if (fields.size() != block.FieldCount)
        return Invalid(std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") +
                       " where the keyword record of line " + std::to_string(block.KeywordLine) + " names " +
                       std::to_string(block.FieldCount));

    // A column the block lacks and a field left blank both read as an empty string, so later
    // checks need not tell them apart.
    const auto field = [&](Column column) -> std::string {
        return block.Index[column] ? fields[*block.Index[column]] : std::string();
    };
    const auto anyOf = [&](std::initializer_list<Column> columns) {
        for (const Column column : columns)
            if (!field(column).empty())
                return true;
        return false;
    };
    AdesObservationType type = AdesObservationType::Optical;
    // The order decides for mixed records: one with both delay and raStar filled is radar.
    if (anyOf({Delay, Doppler, Trx, Rcv, Frq}))
        type = AdesObservationType::Radar;
    else if (anyOf({RaStar, DecStar}))
        type = AdesObservationType::Occultation;
    else if (anyOf({ObsCenter, DeltaRa, DeltaDec, Dist, Pa}))
        type = AdesObservationType::Offset;

    // Only the columns are required here. Blank values in them are judged later, when the record
    // is made.
    if (type == AdesObservationType::Optical) {
        for (const Column required : {Station, Ra, Dec})
            if (!block.Index[required])
                return Invalid("the keyword record of line " + std::to_string(block.KeywordLine) + " has no " +
                               std::string(kColumnNames[required]) + " column");
    }
    // Filled by position, so this order must follow the members of AdesFieldTexts.
    AdesFieldTexts texts{field(PermId),  field(ProvId),  field(ArtSat), field(TrkSub), field(Mode),
                         field(Station), field(ObsTime), field(Ra),     field(Dec),    field(Deprecated),
                         field(Sys),     field(Ctr),     field(Pos1),   field(Pos2),   field(Pos3),
                         field(RmsRa),   field(RmsDec),  field(Mag),    field(Band)};
    return MakeAdesRecord(type, std::move(texts), lineNumber_);
}

}  // namespace trasel::records
