/*
 * Computes a whole listing in memory: the track is read and fitted first, since the speed and the
 * rows need its fit.
 */
#include "cli/observer/observer.h"

namespace trasel::observer {

ObjectReport MakeReport(std::span<const std::string_view> lines, const RunSettings& settings)
{
    ObjectReport report;
    report.Track = ReadTrack(lines);
    report.Start = ReadRunStart(settings);
    report.Speed = ApparentSpeed(report.Start.Start, report.Track.Fit);
    report.Count = ReadRowCount(settings);
    ListingRows rows(report.Track.Fit, report.Start, report.Count);
    ListingRow row;
    // The same row object is refilled each time, so a copy is stored.
    while (rows.Next(row))
        report.Rows.push_back(row);
    return report;
}

}  // namespace trasel::observer
