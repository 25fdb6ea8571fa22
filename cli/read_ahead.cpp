#include "cli/read_ahead.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace trasel::cli {
namespace {

constexpr std::size_t kColumns = LineBatch::kColumns;

// A batch of lines and how far their fields are read. Either thread reads
// them: this one the batch it takes next, the other any batch it gets
// ahead to, so that neither waits while the other has work.
struct SharedBatch {
    enum class Fields : unsigned char { Unread, Reading, Read };
    LineBatch Lines;
    Fields State = Fields::Unread;
};

void ReadFields(LineBatch& batch, RecordDigits digits)
{
    if (batch.Parsed.size() < batch.Count)
        batch.Parsed.resize(batch.Count);  // within the room reserved: nothing moves
    for (std::size_t i = 0; i < batch.Count; ++i)
        if (batch.Lengths[i] >= 80)
            batch.Parsed[i] = ParseObservationLine(batch.Head(i), true, digits);
}

// What passes between the two threads: batches of lines from the
// splitting thread to this one, each emptied for reuse. At most
// kMostBatches exist, made as first needed (a short input makes one):
// about 4 MB whatever the input.
class Exchange {
public:
    static constexpr std::size_t kMostBatches = 3;

    explicit Exchange(RecordDigits digits) : digits_(digits) {}
    // Which of a record's digits are read, by either thread.
    RecordDigits Digits() const { return digits_; }

    // This thread's next batch, in input order, and whether its fields are
    // to be read here; null once every line is handed on. Waits for one.
    struct Work {
        SharedBatch* Batch = nullptr;
        bool ReadHere = false;
    };
    Work Next()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!fullBatches_.empty() && fullBatches_.front()->State != SharedBatch::Fields::Reading) {
                SharedBatch* batch = fullBatches_.front();
                fullBatches_.pop_front();
                const bool readHere = batch->State == SharedBatch::Fields::Unread;
                batch->State = SharedBatch::Fields::Reading;
                return {batch, readHere};
            }
            if (fullBatches_.empty() && linesEnded_)
                return {};
            changed_.wait(lock);
        }
    }
    void PutEmptyBatch(SharedBatch* batch)
    {
        batch->Lines.Count = 0;
        batch->State = SharedBatch::Fields::Unread;
        Put(emptyBatches_, batch);
    }
    // The splitting thread stops at its next block or batch.
    void Stop() { Set(stopped_); }
    bool Stopped()
    {
        std::lock_guard lock(mutex_);
        return stopped_;
    }

    // The splitting thread's side. An empty batch to fill; null once
    // stopped. While none is free, the fields of the latest batch not yet
    // read are read here.
    SharedBatch* TakeEmptyBatch()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (stopped_)
                return nullptr;
            if (!emptyBatches_.empty() || batches_.size() < kMostBatches)
                return Take();
            SharedBatch* unread = LatestUnread();
            if (unread == nullptr) {
                changed_.wait(lock);
                continue;
            }
            unread->State = SharedBatch::Fields::Reading;
            lock.unlock();
            try {
                ReadFields(unread->Lines, digits_);
            } catch (...) {
                // Left unread: the other thread reads it again, or fails as this one did.
                Finish(*unread, SharedBatch::Fields::Unread);
                throw;
            }
            Finish(*unread, SharedBatch::Fields::Read);
            lock.lock();
        }
    }
    void PutFullBatch(SharedBatch* batch) { Put(fullBatches_, batch); }
    // No batch follows the ones put.
    void EndLines() { Set(linesEnded_); }

private:
    // The lock is held.
    SharedBatch* LatestUnread()
    {
        for (auto at = fullBatches_.rbegin(); at != fullBatches_.rend(); ++at)
            if ((*at)->State == SharedBatch::Fields::Unread)
                return *at;
        return nullptr;
    }
    // The batch this thread was reading, in its new state; the lock is not held.
    void Finish(SharedBatch& batch, SharedBatch::Fields state)
    {
        {
            std::lock_guard lock(mutex_);
            batch.State = state;
        }
        changed_.notify_all();
    }
    // A spare one, or a new one; the lock is held.
    SharedBatch* Take()
    {
        if (emptyBatches_.empty()) {
            batches_.push_back(std::make_unique<SharedBatch>());
            return batches_.back().get();
        }
        SharedBatch* batch = emptyBatches_.back();
        emptyBatches_.pop_back();
        return batch;
    }
    template <class Queue, class Item>
    void Put(Queue& queue, Item* item)
    {
        {
            std::lock_guard lock(mutex_);
            queue.push_back(item);
        }
        changed_.notify_all();
    }
    void Set(bool& flag)
    {
        {
            std::lock_guard lock(mutex_);
            flag = true;
        }
        changed_.notify_all();
    }

    const RecordDigits digits_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<SharedBatch>> batches_;
    std::vector<SharedBatch*> emptyBatches_;
    std::deque<SharedBatch*> fullBatches_;  // in input order
    bool linesEnded_ = false;
    bool stopped_ = false;
};

// Thrown out of the splitting once the exchange is stopped.
struct SplittingStopped {};

// The splitting thread: the input read, its lines put into batches, each
// handed on as it fills. What fails it (the input's reading, after the
// lines before it are handed on; memory) is kept in failure, for this
// thread to throw.
void SplitLines(InputFile& input, Exchange& exchange, std::exception_ptr& failure)
{
    SharedBatch* filling = nullptr;
    try {
        filling = exchange.TakeEmptyBatch();
        if (filling == nullptr)
            throw SplittingStopped{};
        const auto putFull = [&] {
            exchange.PutFullBatch(std::exchange(filling, nullptr));
            filling = exchange.TakeEmptyBatch();
            if (filling == nullptr)
                throw SplittingStopped{};
        };
        const auto keep = [&](std::string_view head, std::size_t length, bool utf8) {
            LineBatch& batch = filling->Lines;
            // A whole head is copied as a fixed 80 bytes: a copy of unknown
            // size costs more than the rest of the line's splitting.
            char* slot = batch.Heads.get() + batch.Count * kColumns;
            if (head.size() == kColumns)
                std::memcpy(slot, head.data(), kColumns);
            else
                head.copy(slot, head.size());
            batch.HeadSizes[batch.Count] = head.size();
            batch.Lengths[batch.Count] = length;
            batch.Utf8[batch.Count] = utf8;
            batch.EmptyRun[batch.Count] = 0;
            if (++batch.Count == LineBatch::kLines)
                putFull();
        };
        const auto keepEmpty = [&](std::size_t count) {
            LineBatch& batch = filling->Lines;
            batch.HeadSizes[batch.Count] = 0;
            batch.Lengths[batch.Count] = 0;
            batch.EmptyRun[batch.Count] = count;
            if (++batch.Count == LineBatch::kLines)
                putFull();
        };
        // Once stopped, no further block is read: a long line's blocks
        // would go on without filling a batch. A failure to read ends the
        // input there: the lines before it, the last one cut short
        // included, are handed on first.
        std::exception_ptr readFailure;
        const auto nextBlock = [&]() -> std::string_view {
            if (exchange.Stopped())
                return {};
            try {
                return input.NextBlock();
            } catch (const InputError&) {
                readFailure = std::current_exception();
                return {};
            }
        };
        InputFile::ForEachLineOf(nextBlock, keep, keepEmpty);
        failure = readFailure;
    } catch (const SplittingStopped&) {
        // This thread stopped it: nothing to report.
    } catch (...) {
        failure = std::current_exception();
    }
    if (filling != nullptr && filling->Lines.Count > 0)
        exchange.PutFullBatch(filling);
    exchange.EndLines();
}

}  // namespace

struct ReadAhead::State {
    Exchange Lines;
    std::exception_ptr SplitFailure;  // the other thread's: after the lines before it
    std::thread Splitter;
    SharedBatch* Given = nullptr;  // given out by Next, given back by the next
    bool Ended = false;            // every line handed on, the other thread joined

    State(InputFile& input, RecordDigits digits) : Lines(digits)
    {
        Splitter = std::thread(SplitLines, std::ref(input), std::ref(Lines), std::ref(SplitFailure));
    }
};

// The other thread reads the input and splits it into lines; either reads
// the fields of a batch, this one the batches the other has not got to.
// This one hands the lines on in order.
ReadAhead::ReadAhead(InputFile& input, RecordDigits digits) : state_(std::make_unique<State>(input, digits)) {}

ReadAhead::~ReadAhead()
{
    if (state_->Ended)
        return;
    // A handler failed: the rest is not read.
    state_->Lines.Stop();
    state_->Splitter.join();
}

const LineBatch* ReadAhead::Next()
{
    State& state = *state_;
    if (state.Given != nullptr) {
        state.Lines.PutEmptyBatch(state.Given);
        state.Given = nullptr;
    }
    if (state.Ended)
        return nullptr;
    if (const Exchange::Work work = state.Lines.Next(); work.Batch != nullptr) {
        state.Given = work.Batch;
        if (work.ReadHere)
            ReadFields(work.Batch->Lines, state.Lines.Digits());
        return &work.Batch->Lines;
    }
    state.Ended = true;
    state.Splitter.join();
    if (state.SplitFailure)
        std::rethrow_exception(state.SplitFailure);
    return nullptr;
}

}  // namespace trasel::cli
