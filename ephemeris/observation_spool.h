// The observations of a run's tracks kept for what is judged after the fit
// (residuals, the uncertainty, the chart), read back in input order as
// often as needed. At most a bounded number is held in memory; the rest
// goes to one temporary file shared by every track, so that a run over any
// number of records keeps them in bounded memory.
//   ObservationSpool spool;
//   const std::size_t track = spool.NewTrack();
//   spool.Add(track, observation, "568")...;
//   spool.ForEach(track, [](const Observation& o, std::string_view station) { ... });
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/ephemeris.h"

namespace trasel {

class ObservationSpool {
public:
    // Observations held in memory, over all tracks, before they go to the file.
    static constexpr std::size_t kDefaultInMemory = 65536;

    explicit ObservationSpool(std::size_t inMemory = kDefaultInMemory) : inMemory_(inMemory) {}
    ~ObservationSpool();
    ObservationSpool(const ObservationSpool&) = delete;
    ObservationSpool& operator=(const ObservationSpool&) = delete;

    // A new track; its number names it to Add, Count and ForEach.
    std::size_t NewTrack();
    // Throws TraselError when the temporary file cannot be made or written.
    void Add(std::size_t track, const Observation& observation, std::string_view station);
    std::size_t Count(std::size_t track) const { return tracks_[track].Count; }
    // each(observation, station) for every observation of the track, in the
    // order added. Throws TraselError when the file cannot be read.
    void ForEach(std::size_t track,
                 const std::function<void(const Observation& observation, std::string_view station)>& each) const;

private:
    struct Kept {
        Observation Reading;
        std::string Station;
    };
    // A run of one track's observations in the file.
    struct Chunk {
        std::uint64_t Offset;
        std::uint64_t Bytes;
    };
    struct Track {
        std::vector<Chunk> Chunks;
        std::vector<Kept> Tail;  // added since the last write to the file
        std::size_t Count = 0;
    };
    // Writes every track's tail to the file.
    void Spill();

    std::size_t inMemory_;
    std::size_t held_ = 0;  // observations in the tails
    std::deque<Track> tracks_;
    std::FILE* file_ = nullptr;
    std::uint64_t fileBytes_ = 0;
    std::string buffer_;  // a chunk's bytes as they are written
};

}  // namespace trasel
