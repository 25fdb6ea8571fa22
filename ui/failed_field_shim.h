// TEMPORARY: stands in for the core's FieldLocation and the CalculateEphemeris
// that reports it until they are on main; removed when this branch is rebased.
#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <span>
#include <string_view>

#include "ephemeris/ephemeris.h"

namespace trasel {

struct FieldLocation { std::size_t LineIndex; int FirstColumn; int LastColumn; };

inline void CalculateEphemeris(std::span<const std::string_view> lines, const RunSettings& settings,
                               ResultBox& resultBox, MessageDialog& dialog, std::optional<FieldLocation>& failedField)
{
    try {
        CalculateEphemeris(lines, settings, resultBox, dialog);
    } catch (const TraselError&) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!IsObservationLine(lines[i])) continue;
            try {
                ReadObservation(lines[i]);
            } catch (const TraselError&) {
                failedField = FieldLocation{i, 0, 0};
                break;
            }
        }
        throw;
    }
}

}  // namespace trasel
