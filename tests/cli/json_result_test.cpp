// The JSON document as the run writes it.
#include "tests/cli/run_capture.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace trasel::cli {
namespace {

using nlohmann::json;
using testing::Record;

// One degree a day eastward at dec 10, across 0h: 23 59 00 (359.75 deg) on
// 09/01/2011 00:00 from 500, 00 03 00 (360.75) a day later from G96; rows
// at 10/01/2011 00:00 and 12:00.
std::vector<std::string> HandLines(std::string_view designation = "2011 AB")
{
    return {Record(designation, "2011 01 09.00000", "23 59 00.00", "+10 00 00.0", 'C', "500"),
            Record(designation, "2011 01 10.00000", "00 03 00.00", "+10 00 00.0", 'C', "G96")};
}

const RunSettings kTwoRows = testing::MakeRunSettings("10/01/2011", "00:00:00", "12", StepUnit::Hours, "001");

json RunJson(const std::vector<std::string>& lines, ObserverExtras extras, bool eachObject = false)
{
    ObserverOptions options;
    options.Json = true;
    options.EachObject = eachObject;
    options.Extras = extras;
    const testing::RunResult result = testing::RunWith(lines, options, kTwoRows);
    EXPECT_EQ(result.Out.back(), '\n');
    return json::parse(result.Out);
}

TEST(JsonResult, WholeResultOfOneObject)
{
    const json document = RunJson(HandLines(), ObserverExtras{});

    EXPECT_EQ(document["designation"], "2011 AB");
    EXPECT_EQ(document["observations"], 2);
    EXPECT_EQ(document["fit"]["timeOrigin"], "2011-01-09T00:00:00.000Z");
    EXPECT_NEAR(document["fit"]["raSlope"].get<double>(), 1.0, 1e-9);
    EXPECT_NEAR(document["fit"]["raIntercept"].get<double>(), 359.75, 1e-9);
    EXPECT_NEAR(document["speed"]["arcsecPerMinute"].get<double>(), 2.5 * std::cos(10.0 * 3.141592653589793 / 180),
                1e-6);
    EXPECT_EQ(document["speed"]["text"], "2.46");
    EXPECT_EQ(document["start"], "2011-01-10T00:00:00.000Z");
    EXPECT_EQ(document["stepDays"], 0.5);
    EXPECT_EQ(document["count"], 1);

    ASSERT_EQ(document["rows"].size(), 2u);
    const json& row = document["rows"][1];
    EXPECT_EQ(row["time"], "2011-01-10T12:00:00.000Z");
    EXPECT_EQ(row["timeText"], "10/01/2011 12:00:00");
    EXPECT_NEAR(row["ra"].get<double>(), 1.25, 1e-9);  // 361.25 as fitted, within 0..360 as the listing shows it
    EXPECT_NEAR(row["dec"].get<double>(), 10.0, 1e-9);
    EXPECT_EQ(row["raText"], "00 05 00.0");
    EXPECT_EQ(row["decText"], "+10 00 00");
    // Only what was asked for.
    EXPECT_FALSE(row.contains("rates"));
    EXPECT_FALSE(row.contains("uncertainty"));
    EXPECT_FALSE(document.contains("residuals"));
    EXPECT_FALSE(document.contains("uncertainty"));
}

TEST(JsonResult, RatesResidualsAndUncertaintyWhenAsked)
{
    const json document = RunJson(HandLines(), {true, true, true, 0.5L});

    const json& rates = document["rows"][0]["rates"];
    EXPECT_NEAR(rates["raCosDec"].get<double>(), 2.5 * std::cos(10.0 * 3.141592653589793 / 180), 1e-9);
    EXPECT_NEAR(rates["dec"].get<double>(), 0.0, 1e-9);
    EXPECT_NEAR(rates["positionAngle"].get<double>(), 90.0, 1e-6);

    // Two observations: the floor, 0.5 sqrt(1/2 + (w - 0.5)^2 / 0.5) at w = 1
    // and 1.5, with the motion of rate = 3600 cos 10 "/day due east, d = w -
    // 0.5 days from the one-day arc's middle: along (RA) rate 0.017 d / 1.3
    // + d^2 and the swing rate 0.08 d / 21; across (Dec) rate 0.007 d / 1.3
    // + d^2 and the swing rate 0.007 d / 21. The ellipse lies east-west.
    const double rate = 3600 * std::cos(10.0 * 3.141592653589793 / 180);
    for (const int k : {0, 1}) {
        SCOPED_TRACE(k);
        const double d = 0.5 + 0.5 * k, line = 0.5 * std::sqrt(0.5 + d * d / 0.5);
        const double ra =
            std::sqrt(line * line + std::pow(rate * 0.017 * d / 1.3 + d * d, 2) + std::pow(rate * 0.08 * d / 21, 2));
        const double dec =
            std::sqrt(line * line + std::pow(rate * 0.007 * d / 1.3 + d * d, 2) + std::pow(rate * 0.007 * d / 21, 2));
        const json& sigma = document["rows"][k]["uncertainty"];
        EXPECT_NEAR(sigma["raCosDec"].get<double>(), ra, 1e-6);
        EXPECT_NEAR(sigma["dec"].get<double>(), dec, 1e-6);
        EXPECT_NEAR(sigma["ellipse"]["major"].get<double>(), ra, 1e-6);
        EXPECT_NEAR(sigma["ellipse"]["minor"].get<double>(), dec, 1e-6);
        EXPECT_NEAR(sigma["ellipse"]["positionAngle"].get<double>(), 90.0, 1e-6);
    }
    EXPECT_EQ(document["uncertainty"]["sigmaFloor"], 0.5);
    EXPECT_EQ(document["uncertainty"]["sigmaDec"], 0.5);

    const json& residuals = document["residuals"];
    ASSERT_EQ(residuals["observations"].size(), 2u);
    EXPECT_EQ(residuals["observations"][1]["time"], "2011-01-10T00:00:00.000Z");
    EXPECT_EQ(residuals["observations"][1]["station"], "G96");
    EXPECT_NEAR(residuals["observations"][1]["raCosDec"].get<double>(), 0.0, 1e-6);
    EXPECT_NEAR(residuals["rmsTotal"].get<double>(), 0.0, 1e-6);
    // Two observations fit any motion exactly.
    EXPECT_EQ(residuals["linear"], false);
    EXPECT_EQ(residuals["linearityNote"], std::string(analysis::kTwoObservationsReason));
}

TEST(JsonResult, SeveralObjectsAndEightBitDesignations)
{
    // A designation with markup, a quote, a tab and the Latin-1 degree sign
    // (not UTF-8: read as Latin-1) stays valid JSON; so does UTF-8 kept as it is.
    std::vector<std::string> lines = HandLines("     first");
    for (const std::string& line : HandLines("     <&\"\xB0\t>"))
        lines.push_back(line);
    for (const std::string& line : HandLines("     Ren\xC3\xA9"))
        lines.push_back(line);
    const json document = RunJson(lines, ObserverExtras{}, true);
    ASSERT_EQ(document["objects"].size(), 3u);
    EXPECT_EQ(document["objects"][0]["designation"], "first");
    EXPECT_EQ(document["objects"][1]["designation"], "<&\"\xC2\xB0\t>");
    EXPECT_EQ(document["objects"][2]["designation"], "Ren\xC3\xA9");
}

}  // namespace
}  // namespace trasel::cli
