/*
 * Keeps each track's observations in a tail in memory and, once more than inMemory_ are held over
 * all tracks, moves every tail to one shared temporary file. Each track notes where its chunks
 * lie, so ForEach replays the chunks and then the tail, which is the order added. Track numbers
 * are indexes into tracks_ and must come from NewTrack.
 */
#include "ephemeris/observation_spool.h"

#include <cstring>

namespace trasel {
namespace {

// A record in the file: time, right ascension and declination as stored,
// the station's length, then its bytes.
constexpr std::size_t kFixedBytes = 3 * sizeof(double) + sizeof(std::uint32_t);

void Append(std::string& out, const void* bytes, std::size_t size)
{
    out.append(static_cast<const char*>(bytes), size);
}

// Copies with memcpy because station texts of varying length leave the values after them
// unaligned, and moves at past the value.
template <class Value>
Value Take(const char*& at)
{
    Value value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

[[noreturn]] void FileFailed(const char* what)
{
    throw TraselError(std::string("cannot ") + what + " the temporary file of the kept observations");
}

}  // namespace

ObservationSpool::~ObservationSpool()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

std::size_t ObservationSpool::NewTrack()
{
    tracks_.emplace_back();
    return tracks_.size() - 1;
}

void ObservationSpool::Add(std::size_t track, const Observation& observation, std::string_view station)
{
    Track& kept = tracks_[track];
    kept.Tail.push_back({observation, std::string(station)});
    ++kept.Count;
    // The observation just added is counted and goes out too: with a limit of 2, the third Add
    // writes all three.
    if (++held_ > inMemory_)
        Spill();
}

void ObservationSpool::Spill()
{
    if (file_ == nullptr && (file_ = std::tmpfile()) == nullptr)
        FileFailed("make");
    for (Track& track : tracks_) {
        if (track.Tail.empty())
            continue;
        buffer_.clear();
        for (const Kept& kept : track.Tail) {
            Append(buffer_, &kept.Reading.Time, sizeof(double));
            Append(buffer_, &kept.Reading.RightAscension, sizeof(double));
            Append(buffer_, &kept.Reading.Declination, sizeof(double));
            const auto length = static_cast<std::uint32_t>(kept.Station.size());
            // The length goes before the text, so that ForEach can find where the next record
            // begins.
            Append(buffer_, &length, sizeof length);
            buffer_ += kept.Station;
        }
        // ForEach may have left the position inside the file, and a stream needs repositioning
        // between reading and writing.
        if (std::fseek(file_, 0, SEEK_END) != 0 ||
            std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
            FileFailed("write");
        // The offset is the file's size before this chunk: after a first chunk of 310 bytes, the
        // second starts at 310.
        track.Chunks.push_back({fileBytes_, buffer_.size()});
        fileBytes_ += buffer_.size();
        track.Tail.clear();
        // clear alone would keep the capacity, and with many tracks that adds up.
        track.Tail.shrink_to_fit();
    }
    held_ = 0;
}

// The callback must not Add to this spool, since that can change the lists being walked here. It
// may call ForEach, because a chunk is read whole before its first call.
void ObservationSpool::ForEach(
    std::size_t track, const std::function<void(const Observation& observation, std::string_view station)>& each) const
{
    const Track& kept = tracks_[track];
    std::string bytes;
    for (const Chunk& chunk : kept.Chunks) {
        bytes.resize(chunk.Bytes);
        if (std::fflush(file_) != 0 || std::fseek(file_, static_cast<long>(chunk.Offset), SEEK_SET) != 0 ||
            std::fread(bytes.data(), 1, bytes.size(), file_) != bytes.size())
            FileFailed("read");
        const char* at = bytes.data();
        const char* const end = at + bytes.size();
        while (at + kFixedBytes <= end) {
            Observation observation;
            observation.Time = Take<double>(at);
            observation.RightAscension = Take<double>(at);
            observation.Declination = Take<double>(at);
            const auto length = Take<std::uint32_t>(at);
            // A view into bytes, which the next chunk overwrites: a callback that keeps the
            // station must copy it.
            const std::string_view station(at, length);
            at += length;
            each(observation, station);
        }
    }
    for (const Kept& observation : kept.Tail)
        each(observation.Reading, observation.Station);
}

}  // namespace trasel
