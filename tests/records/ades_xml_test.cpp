// The XML reader: the same observations as the PSV form give the same
// records; elements are located by name, number and line; malformed
// documents are refused at their line.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/records/ades_test_support.h"
#include "records/ades_xml.h"
#include "tests/support/record_lines.h"

namespace trasel::records {
namespace {

TEST(AdesXml, SameRecordsAsThePsvForm)
{
    testing::PinSettings();
    for (const char* pair : {"ades-twin", "ades-kinds"}) {
        SCOPED_TRACE(pair);
        const std::vector<AdesRecord> fromXml = ReadAdesXml(testing::FixtureText(std::string(pair) + ".xml"));
        const std::vector<AdesRecord> fromPsv = testing::ReadPsvText(testing::FixtureText(std::string(pair) + ".psv"));
        ASSERT_EQ(fromXml.size(), fromPsv.size());
        for (std::size_t i = 0; i < fromXml.size(); ++i) {
            SCOPED_TRACE(fromXml[i].Location());
            testing::ExpectSameObservation(fromXml[i], fromPsv[i]);
        }
    }
}

TEST(AdesXml, ElementsAreNamedByKindNumberAndLine)
{
    testing::PinSettings();
    const std::vector<AdesRecord> twin = ReadAdesXml(testing::FixtureText("ades-twin.xml"));
    ASSERT_EQ(twin.size(), 7u);
    EXPECT_EQ(twin[0].Location(), "optical #1 (line 11)");
    EXPECT_EQ(twin[2].Location(), "optical #3 (line 35)");
    EXPECT_EQ(twin[2].Ra, "103.342250");  // " 103.342250 " in the file
    EXPECT_EQ(twin[6].Location(), "optical #7 (line 92)");
    EXPECT_EQ(twin[6].Line, 92u);

    // Observations directly under ades, with a byte order mark first.
    const std::vector<AdesRecord> kinds = ReadAdesXml(testing::FixtureText("ades-kinds.xml"));
    ASSERT_EQ(kinds.size(), 5u);
    const char* const locations[] = {"optical #1 (line 3)", "optical #2 (line 12)", "radar #1 (line 19)",
                                     "offset #1 (line 28)", "occultation #1 (line 37)"};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(kinds[i].Location(), locations[i]);
}

TEST(AdesXml, EachFaultNamesItsElementOrLine)
{
    testing::PinSettings();
    const std::string start = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ades version=\"2022\">\n";
    const std::string good =
        "<optical><permID>433</permID><mode>CCD</mode><stn>568</stn>"
        "<obsTime>2014-01-09T12:00:00Z</obsTime><ra>10.5</ra><dec>-3</dec></optical>\n";
    struct Row {
        const char* name;
        std::string document;
        const char* error;
    };
    const Row rows[] = {
        {"text in ra",
         start + good +
             "<optical><permID>433</permID><stn>568</stn>"
             "<obsTime>2014-01-09T12:00:00Z</obsTime><ra>ten</ra><dec>-3</dec></optical>\n</ades>\n",
         "optical #2 (line 4): ra 'ten' is not a decimal number of degrees"},
        {"invalid obsTime",
         start + "\n<optical><permID>433</permID><stn>568</stn>"
                 "<obsTime>2014-02-30T12:00:00Z</obsTime><ra>10</ra><dec>-3</dec></optical>\n</ades>\n",
         "optical #1 (line 4): obsTime '2014-02-30T12:00:00Z' is not a valid UTC time (yyyy-mm-ddThh:mm:ss.sssZ): no "
         "such date"},
        {"no stn",
         start + "<optical><permID>433</permID><obsTime>2014-01-09T12:00:00Z</obsTime>"
                 "<ra>10</ra><dec>-3</dec></optical>\n</ades>\n",
         "optical #1 (line 3): no stn"},
        {"two ra elements",
         start + "<optical><permID>433</permID><stn>568</stn><obsTime>2014-01-09T12:00:00Z"
                 "</obsTime><ra>10</ra><ra>11</ra><dec>-3</dec></optical>\n</ades>\n",
         "optical #1 (line 3): two ra elements"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<AdesRecord> records = ReadAdesXml(row.document);
        ASSERT_FALSE(records.empty());
        try {
            RequirePosition(records.back());
            ADD_FAILURE() << "a position";
        } catch (const AdesInputError& error) {
            EXPECT_EQ(std::string(error.what()), row.error);
        }
    }
}

// Malformed documents, entities, which ADES never uses (refused where they
// are declared, an external one never fetched; an error when undeclared),
// and nesting far beyond ADES's, refused before it fills the memory.
TEST(AdesXml, MalformedDocumentsAreRefusedAtTheirLine)
{
    const std::string laughs =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE ades [\n<!ENTITY a \"aaaaaaaaaa\">\n"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n]>\n<ades>&b;</ades>\n";
    const std::string external =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE ades [\n"
        "<!ENTITY secret SYSTEM \"file:///etc/passwd\">\n]>\n<ades>&secret;</ades>\n";
    std::string nested;
    for (int i = 0; i < 100000; ++i)
        nested += "<a>";
    struct Row {
        const char* name;
        std::string document;
        const char* error;
    };
    const Row rows[] = {
        {"unclosed element", "<?xml version=\"1.0\"?>\n<ades>\n<optical>\n<ra>10</ra>\n</ades>\n",
         "line 5: malformed XML: mismatched tag"},
        {"not XML after the prolog", "<?xml version=\"1.0\"?>\n<ades>\n<optical><ra>1<2</ra></optical></ades>",
         "line 3: malformed XML: not well-formed (invalid token)"},
        {"empty document", "", "line 1: malformed XML: no element found"},
        {"another root", "<?xml version=\"1.0\"?>\n\n<observations/>\n",
         "line 3: the root element is 'observations', not 'ades'"},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<ades/>\n",
         "line 1: the XML document declares encoding 'ISO-8859-1'; ADES files are read in UTF-8"},
        {"UTF-16", std::string("\xFF\xFE<\0a\0", 6),
         "line 1: the XML document is in UTF-16; ADES files are read in UTF-8"},
        {"internal entity", laughs, "line 3: the document declares the entity 'a'; entities are not read"},
        {"external entity", external, "line 3: the document declares the entity 'secret'; entities are not read"},
        {"undeclared entity", "<ades>\n<optical><ra>&ra;</ra></optical></ades>",
         "line 2: malformed XML: undefined entity"},
        {"nested without end", "<ades>\n" + nested, "line 2: elements nested more than 64 deep"},
        {"an attribute without end", "<?xml version=\"1.0\"?>\n<ades a=\"" + std::string(2 << 20, 'a'),
         "line 2: a name, attribute or comment runs over 1024 KiB; no ADES document holds one"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            ReadAdesXml(row.document);
            ADD_FAILURE() << "read";
        } catch (const AdesInputError& error) {
            EXPECT_EQ(std::string(error.what()), row.error);
        }
    }
}

// However the document is cut into pieces, the records are the same, and
// each is given once its end tag has been read, before the document ends.
TEST(AdesXml, PiecesOfAnySizeGiveTheSameRecordsAsTheyCome)
{
    testing::PinSettings();
    for (const char* name : {"ades-twin.xml", "ades-kinds.xml"}) {
        const std::string document = testing::FixtureText(name);
        const std::vector<AdesRecord> whole = ReadAdesXml(document);
        for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{100}}) {
            SCOPED_TRACE(std::string(name) + " in pieces of " + std::to_string(size));
            std::vector<AdesRecord> pieces;
            AdesXmlReader reader([&](AdesRecord&& record) { pieces.push_back(std::move(record)); });
            for (std::size_t at = 0; at < document.size(); at += size)
                reader.Feed(std::string_view(document).substr(at, size));
            reader.Finish();
            ASSERT_EQ(pieces.size(), whole.size());
            for (std::size_t i = 0; i < whole.size(); ++i) {
                EXPECT_EQ(pieces[i].Location(), whole[i].Location());
                testing::ExpectSameObservation(pieces[i], whole[i]);
            }
        }
    }

    // Lines ended by CRLF or by a lone CR are counted as those ended by LF.
    const std::string kinds = testing::FixtureText("ades-kinds.xml");
    ASSERT_EQ(kinds.find('\r'), std::string::npos);
    const std::vector<AdesRecord> byLineFeed = ReadAdesXml(kinds);
    for (const char* ending : {"\r\n", "\r"}) {
        std::string document;
        for (const char c : kinds)
            document += c == '\n' ? std::string(ending) : std::string(1, c);
        for (const std::size_t size : {std::size_t{1}, document.size()}) {
            SCOPED_TRACE(std::string(ending == std::string("\r") ? "CR" : "CRLF") + " in pieces of " +
                         std::to_string(size));
            std::vector<std::string> locations;
            AdesXmlReader reader([&](AdesRecord&& record) { locations.push_back(record.Location()); });
            for (std::size_t at = 0; at < document.size(); at += size)
                reader.Feed(std::string_view(document).substr(at, size));
            reader.Finish();
            ASSERT_EQ(locations.size(), byLineFeed.size());
            for (std::size_t i = 0; i < locations.size(); ++i)
                EXPECT_EQ(locations[i], byLineFeed[i].Location());
        }
    }

    const std::string document = testing::FixtureText("ades-twin.xml");
    std::vector<std::string> given;
    AdesXmlReader reader([&](AdesRecord&& record) { given.push_back(record.Location()); });
    const std::size_t secondEnds = document.find("</optical>", document.find("</optical>") + 1) + 10;
    reader.Feed(std::string_view(document).substr(0, secondEnds));
    EXPECT_EQ(given, (std::vector<std::string>{"optical #1 (line 11)", "optical #2 (line 23)"}));
}

// Read straight into the parser's buffer, a piece at a time of whatever
// size the input gives, the records and the refusals are those of Feed.
TEST(AdesXml, ReadIntoTheParserAsFedInPieces)
{
    testing::PinSettings();
    // The reader of `document` that gives at most `most` bytes a call.
    const auto reading = [](const std::string& document, std::size_t most, std::size_t& at) {
        return [&document, most, &at](char* to, std::size_t size) {
            const std::size_t taken = document.copy(to, std::min(size, most), at);
            at += taken;
            return taken;
        };
    };
    for (const char* name : {"ades-twin.xml", "ades-kinds.xml"}) {
        const std::string document = testing::FixtureText(name);
        const std::vector<AdesRecord> whole = ReadAdesXml(document);
        for (const std::size_t most : {std::size_t{1}, std::size_t{7}, document.size()}) {
            SCOPED_TRACE(std::string(name) + " read " + std::to_string(most) + " bytes at most");
            std::vector<AdesRecord> read;
            AdesXmlReader reader([&](AdesRecord&& record) { read.push_back(std::move(record)); });
            std::size_t at = 0;
            while (reader.FeedRead(reading(document, most, at))) {
            }
            ASSERT_EQ(read.size(), whole.size());
            for (std::size_t i = 0; i < whole.size(); ++i) {
                EXPECT_EQ(read[i].Location(), whole[i].Location());
                testing::ExpectSameObservation(read[i], whole[i]);
            }
        }
    }

    const struct {
        const char* name;
        std::string document;
        const char* error;
    } refused[] = {
        {"UTF-16", std::string("\xFF\xFE<\0a\0", 6), "the XML document is in UTF-16"},
        {"endless comment", "<ades>\n<!-- " + std::string(3 << 20, 'x'), "runs over 1024 KiB"},
        {"cut short", "<ades>\n<optical>", "malformed XML"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        AdesXmlReader reader([](AdesRecord&&) {});
        std::size_t at = 0;
        try {
            while (reader.FeedRead(reading(row.document, 65536, at))) {
            }
            ADD_FAILURE() << "read";
        } catch (const AdesInputError& error) {
            EXPECT_NE(std::string(error.what()).find(row.error), std::string::npos) << error.what();
            EXPECT_LT(at, std::size_t{2} << 20);  // refused soon after the bound, not at the end
        }
    }
}

// A document whose lines end in LF, CR LF and lone CR by turns, its
// observations far apart now and then (by more than the parser keeps of
// what it has read, once by more than a whole read), and the byte
// at which each observation element begins. The root element is left open.
struct MixedDocument {
    std::string Text;
    std::vector<std::size_t> ObservationStarts;
};

MixedDocument MixedLineEndings()
{
    const char* const endings[] = {"\n", "\r\n", "\r"};
    std::size_t lines = 0;
    MixedDocument document;
    const auto line = [&](const std::string& text) { document.Text += text + endings[lines++ % 3]; };
    line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    line("<ades version=\"2022\">");
    for (int i = 0; i < 40; ++i) {
        // Comments of a line each, in runs longer than a kilobyte and once
        // longer than a whole read, some holding two-byte characters.
        if (i % 4 == 0 || i == 21) {
            for (int row = 0; row < (i == 21 ? 5000 : 50); ++row)
                line("<!-- d\xC3\xA9j\xC3\xA0 vu " + std::string(60, i % 8 == 0 ? ' ' : '=') + " -->");
        }
        document.ObservationStarts.push_back(document.Text.size() + 2);
        line("  <optical>");
        line("    <trkSub>K" + std::to_string(i) + "</trkSub><stn>568</stn>");
        line("    <obsTime>2014-01-09T08:11:23.136Z</obsTime><ra>10.5</ra><dec>-3.25</dec>");
        line("  </optical>");
    }
    return document;
}

// The line an element begins on: 1 and the line breaks before it, a LF,
// a CR LF or a lone CR each.
std::size_t LineAt(const std::string& text, std::size_t at)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < at; ++i)
        line += text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n');
    return line;
}

TEST(AdesXml, EachObservationIsOnTheLineItBeginsOn)
{
    testing::PinSettings();
    const MixedDocument document = MixedLineEndings();
    const std::string whole = document.Text + "</ades>";
    ASSERT_GT(whole.size(), AdesXmlReader::kReadBytes);
    std::vector<std::size_t> expected;
    for (const std::size_t start : document.ObservationStarts)
        expected.push_back(LineAt(document.Text, start));

    const auto linesOf = [](const std::vector<AdesRecord>& records) {
        std::vector<std::size_t> lines;
        for (const AdesRecord& record : records)
            lines.push_back(record.Line);
        return lines;
    };
    for (const std::size_t size : {std::size_t{4096}, whole.size()}) {
        SCOPED_TRACE("fed in pieces of " + std::to_string(size));
        std::vector<AdesRecord> records;
        AdesXmlReader reader([&](AdesRecord&& record) { records.push_back(std::move(record)); });
        for (std::size_t at = 0; at < whole.size(); at += size)
            reader.Feed(std::string_view(whole).substr(at, size));
        reader.Finish();
        EXPECT_EQ(linesOf(records), expected);
    }
    std::vector<AdesRecord> read;
    AdesXmlReader reader([&](AdesRecord&& record) { read.push_back(std::move(record)); });
    std::size_t at = 0;
    while (reader.FeedRead([&](char* to, std::size_t size) {
        const std::size_t taken = whole.copy(to, size, at);
        at += taken;
        return taken;
    })) {
    }
    EXPECT_EQ(linesOf(read), expected);

    // The parser's own count, in its message, is the same.
    const std::string broken = document.Text + "</wrong>";
    try {
        ReadAdesXml(broken);
        ADD_FAILURE() << "read";
    } catch (const AdesInputError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "line " + std::to_string(LineAt(broken, document.Text.size())) + ": malformed XML: mismatched tag");
    }
}

// Each field's text goes to its own place, whatever its neighbours: names
// that share a first letter (permID, provID, pos1..pos3; ra, rmsRA,
// rmsDec; mode, mag; stn, sys; dec, deprecated) and names that only begin
// like a field's (r, rab, stnX, posX) are told apart.
TEST(AdesXml, EachFieldGoesToItsOwnText)
{
    testing::PinSettings();
    const std::vector<AdesRecord> records = ReadAdesXml(
        "<ades><optical><r>1</r><rab>2</rab><stnX>3</stnX><posX>4</posX><astCat>Gaia2</astCat>"
        "<band>t-band</band><mag>t-mag</mag><rmsDec>t-rmsDec</rmsDec><rmsRA>t-rmsRA</rmsRA>"
        "<pos3>t-pos3</pos3><pos2>t-pos2</pos2><pos1>t-pos1</pos1><ctr>t-ctr</ctr><sys>t-sys</sys>"
        "<deprecated>t-deprecated</deprecated><dec>t-dec</dec><ra>t-ra</ra><obsTime>t-obsTime</obsTime>"
        "<stn>t-stn</stn><mode>t-mode</mode><trkSub>t-trkSub</trkSub><artSat>t-artSat</artSat>"
        "<provID>t-provID</provID><permID>t-permID</permID></optical>"
        // Without the name before it, each of the others names the observation.
        "<optical><trkSub>t-trkSub</trkSub><artSat>t-artSat</artSat><provID>t-provID</provID></optical>"
        "<optical><trkSub>t-trkSub</trkSub><artSat>t-artSat</artSat></optical>"
        "<optical><trkSub>t-trkSub</trkSub></optical></ades>");
    ASSERT_EQ(records.size(), 4u);
    const AdesRecord& all = records[0];
    const AdesObserverTexts& observer = all.Observer;
    const std::vector<std::pair<std::string, std::string>> texts = {
        {all.Designation, "t-permID"},
        {all.Mode, "t-mode"},
        {all.Station, "t-stn"},
        {all.ObsTime, "t-obsTime"},
        {all.Ra, "t-ra"},
        {all.Dec, "t-dec"},
        {all.Deprecated, "t-deprecated"},
        {observer.Sys, "t-sys"},
        {observer.Ctr, "t-ctr"},
        {observer.Pos1, "t-pos1"},
        {observer.Pos2, "t-pos2"},
        {observer.Pos3, "t-pos3"},
        {observer.RmsRa, "t-rmsRA"},
        {observer.RmsDec, "t-rmsDec"},
        {observer.Mag, "t-mag"},
        {observer.Band, "t-band"},
    };
    for (const auto& [text, expected] : texts)
        EXPECT_EQ(text, expected);
    EXPECT_EQ(all.Reason, "obsTime 't-obsTime' is not a valid UTC time (yyyy-mm-ddThh:mm:ss.sssZ): not in that layout");
    EXPECT_EQ(records[1].Designation, "t-provID");
    EXPECT_EQ(records[2].Designation, "t-artSat");
    EXPECT_EQ(records[3].Designation, "t-trkSub");
}

// The reader keeps one record for every observation in turn: a receiver
// that copies it, rather than taking its texts, finds nothing of the
// observation before in the next.
TEST(AdesXml, NothingOfOneObservationCarriesIntoTheNext)
{
    testing::PinSettings();
    std::vector<AdesRecord> copies;
    AdesXmlReader reader([&](AdesRecord&& record) { copies.push_back(record); });
    reader.Feed(
        "<ades><optical><permID>433</permID><trkSub>K1</trkSub><mode>CCD</mode><stn>C51</stn>"
        "<obsTime>2014-01-09T12:00:00Z</obsTime><ra>10.5</ra><dec>-3.25</dec><deprecated>X</deprecated>"
        "<sys>ICRF_KM</sys><ctr>399</ctr><pos1>1</pos1><pos2>2</pos2><pos3>3</pos3>"
        "<rmsRA>0.2</rmsRA><rmsDec>0.3</rmsDec><mag>18.5</mag><band>V</band></optical>"
        "<optical><trkSub>K2</trkSub><stn>568</stn><obsTime>2014-01-10T00:00:00Z</obsTime>"
        "<ra>11</ra><dec>-4</dec></optical>"
        "<optical><trkSub>K3</trkSub><stn>568</stn><obsTime>2014-01-11T00:00:00Z</obsTime></optical>"
        "<optical><trkSub>K4</trkSub><stn>568</stn><obsTime>2014-01-12T00:00:00Z</obsTime>"
        "<ra>abc</ra><dec>-4</dec></optical>"
        "<optical><trkSub>K5</trkSub><stn>568</stn><obsTime>2014-01-13T00:00:00Z</obsTime>"
        "<ra>12</ra><dec>-5</dec></optical></ades>");
    reader.Finish();
    ASSERT_EQ(copies.size(), 5u);
    EXPECT_EQ(copies[0].Designation, "433");
    EXPECT_EQ(copies[0].Deprecated, "X");
    EXPECT_EQ(copies[0].Observer.Band, "V");

    const AdesRecord& second = copies[1];
    EXPECT_EQ(second.Designation, "K2");
    EXPECT_EQ(second.Station, "568");
    EXPECT_EQ(second.Kind, AdesRecordKind::Position);
    EXPECT_EQ(second.Reason, "");
    EXPECT_EQ(second.Position.Declination, -4.0);
    for (const std::string* text :
         {&second.Mode, &second.Deprecated, &second.Observer.Sys, &second.Observer.Ctr, &second.Observer.Pos1,
          &second.Observer.Pos2, &second.Observer.Pos3, &second.Observer.RmsRa, &second.Observer.RmsDec,
          &second.Observer.Mag, &second.Observer.Band})
        EXPECT_EQ(*text, "");

    EXPECT_EQ(copies[2].Kind, AdesRecordKind::NonPosition);
    EXPECT_EQ(copies[2].Reason, "no ra/dec");
    EXPECT_EQ(copies[2].Ra, "");
    EXPECT_EQ(copies[3].Kind, AdesRecordKind::Invalid);
    EXPECT_EQ(copies[3].Reason, "ra 'abc' is not a decimal number of degrees");
    EXPECT_EQ(copies[4].Kind, AdesRecordKind::Position);  // after an invalid one
    EXPECT_EQ(copies[4].Reason, "");
    EXPECT_EQ(copies[4].Position.RightAscension, 12.0);
}

// What the record's receiver throws ends the reading and reaches the caller.
TEST(AdesXml, TheReceiversErrorEndsTheReading)
{
    testing::PinSettings();
    std::size_t given = 0;
    const auto refuseTheSecond = [&](AdesRecord&&) {
        if (++given == 2)
            throw std::runtime_error("output closed");
    };
    EXPECT_THROW(ReadAdesXml(testing::FixtureText("ades-twin.xml"), refuseTheSecond), std::runtime_error);
    EXPECT_EQ(given, 2u);
}

// A field's text is never held beyond a bound.
TEST(AdesXml, EndlessTextIsRefused)
{
    testing::PinSettings();
    const std::vector<AdesRecord> records = ReadAdesXml(
        "<ades><optical><permID>433</permID><stn>568</stn><obsTime>2014-01-09T12:00:00Z</obsTime>"
        "<ra>10." +
        std::string(5000, '0') + "</ra><dec>-3</dec></optical></ades>");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Kind, AdesRecordKind::Invalid);
    EXPECT_EQ(records[0].Reason, "ra text over 1024 bytes");
}

// A name, an attribute or a comment that runs on is refused once it passes
// its bound, however the document arrives: it is never held whole.
TEST(AdesXml, EndlessTokensAreRefusedAsTheyCome)
{
    const std::string endless(3 << 20, 'x');
    const struct {
        const char* name;
        std::string document;
    } rows[] = {
        {"element name", "<ades>\n<optical><" + endless},
        {"attribute", "<ades>\n<optical kind=\"" + endless},
        {"comment", "<ades>\n<!-- " + endless},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AdesXmlReader reader([](AdesRecord&&) {});
        std::size_t fed = 0;
        try {
            for (; fed < row.document.size(); fed += 65536)
                reader.Feed(std::string_view(row.document).substr(fed, 65536));
            ADD_FAILURE() << "read";
        } catch (const AdesInputError& error) {
            EXPECT_NE(std::string(error.what()).find("runs over 1024 KiB"), std::string::npos) << error.what();
            EXPECT_LT(fed, std::size_t{2} << 20);  // refused soon after the bound, not at the end
        }
    }
}

TEST(AdesXml, CarriageReturnLinesCountAsLines)
{
    testing::PinSettings();
    const std::vector<AdesRecord> records = ReadAdesXml(
        "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>\r\n<ades version='2022'>\r\n\r\n"
        "<obsBlock><obsContext/><obsData>\r\n"
        "<optical>\r\n<trkSub> K1 </trkSub>\r\n<stn>568</stn>\r\n<obsTime>2014-01-09T12:00:00Z</obsTime>\r\n"
        "<ra>10.5\r\n</ra>\r\n<dec>-3.25</dec>\r\n</optical>\r\n</obsData></obsBlock></ades>\r\n");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Location(), "optical #1 (line 5)");
    EXPECT_EQ(records[0].Kind, AdesRecordKind::Position) << records[0].Reason;
    EXPECT_EQ(records[0].Designation, "K1");
    EXPECT_EQ(records[0].Position.RightAscension, 10.5);
}

}  // namespace
}  // namespace trasel::records
