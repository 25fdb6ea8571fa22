#include "cli/ades_read_ahead.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace trasel::cli {
namespace {

using Observations = std::vector<records::AdesXmlObservation>;

// Thrown into the parsing once this thread has stopped it.
struct ParsingStopped {};

}  // namespace

// What passes between the two threads: batches from the parsing thread to
// this one, each given back for reuse, its texts keeping their room. Two
// exist beside the one the parser fills, each of at most 256 observations:
// under 1 MB whatever the document.
struct AdesReadAhead::State {
    static constexpr std::size_t kMostBatches = 2;

    struct Batch {
        Observations Read;
        std::size_t Count = 0;
    };

    std::mutex Mutex;
    std::condition_variable Changed;
    std::deque<Batch> Full;  // in document order
    std::vector<Observations> Spare;
    std::size_t Made = 0;
    bool Parsed = false;         // every batch handed on
    bool Stopped = false;        // this thread wants no more
    std::exception_ptr Failure;  // the parsing thread's: after the batches before it
    Batch Given;                 // given out by Next, given back by the next
    bool Ended = false;          // every batch taken, the other thread joined
    std::thread Parser;

    explicit State(InputFile& input)
    {
        Parser = std::thread([this, &input] { Parse(input); });
    }

    // The parsing thread: the document read and parsed, its observations
    // handed on a batch at a time.
    void Parse(InputFile& input)
    {
        std::exception_ptr failure;
        try {
            records::AdesXmlReader reader([this](Observations& batch, std::size_t count) { HandOn(batch, count); });
            const auto read = [&input](char* to, std::size_t size) { return input.ReadInto(to, size); };
            // Once stopped, no further piece is read: a long stretch
            // without observations would go on without handing one on.
            while (!StopWanted() && reader.FeedRead(read)) {
            }
        } catch (const ParsingStopped&) {
            // This thread stopped it: nothing to report.
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard lock(Mutex);
            Failure = failure;
            Parsed = true;
        }
        Changed.notify_all();
    }

    bool StopWanted()
    {
        std::lock_guard lock(Mutex);
        return Stopped;
    }

    // The parser's batch handed on, and another given it to fill: a spare
    // one, a new one while fewer than kMostBatches were made, or the next
    // one given back.
    void HandOn(Observations& batch, std::size_t count)
    {
        std::unique_lock lock(Mutex);
        Changed.wait(lock, [this] { return Stopped || !Spare.empty() || Made < kMostBatches; });
        if (Stopped)
            throw ParsingStopped{};
        Full.push_back({std::move(batch), count});
        if (!Spare.empty()) {
            batch = std::move(Spare.back());
            Spare.pop_back();
        } else {
            ++Made;
            batch = Observations();
        }
        lock.unlock();
        Changed.notify_all();
    }
};

AdesReadAhead::AdesReadAhead(InputFile& input) : state_(std::make_unique<State>(input)) {}

AdesReadAhead::~AdesReadAhead()
{
    State& state = *state_;
    if (state.Ended)
        return;
    {
        std::lock_guard lock(state.Mutex);
        state.Stopped = true;
    }
    state.Changed.notify_all();
    state.Parser.join();
}

std::span<records::AdesXmlObservation> AdesReadAhead::Next()
{
    State& state = *state_;
    if (state.Ended)
        return {};
    std::unique_lock lock(state.Mutex);
    if (!state.Given.Read.empty()) {
        state.Spare.push_back(std::move(state.Given.Read));
        state.Given = {};
        state.Changed.notify_all();
    }
    state.Changed.wait(lock, [&state] { return !state.Full.empty() || state.Parsed; });
    if (!state.Full.empty()) {
        state.Given = std::move(state.Full.front());
        state.Full.pop_front();
        return {state.Given.Read.data(), state.Given.Count};
    }
    lock.unlock();
    state.Ended = true;
    state.Parser.join();
    if (state.Failure)
        std::rethrow_exception(state.Failure);
    return {};
}

}  // namespace trasel::cli
