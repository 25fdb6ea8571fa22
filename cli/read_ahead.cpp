#include "cli/read_ahead.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace trasel::cli {
namespace {

constexpr std::size_t kColumns = LineSplitter::kKeptColumns;

// A run of lines: the heads side by side in fixed slots, then what the
// reading thread made of them.
struct LineBatch {
    static constexpr std::size_t kLines = 4096;
    std::vector<char> Heads = std::vector<char>(kLines * kColumns);
    std::vector<std::size_t> HeadSizes = std::vector<std::size_t>(kLines);
    std::vector<std::size_t> Lengths = std::vector<std::size_t>(kLines);
    std::vector<char> Utf8 = std::vector<char>(kLines);  // read as UTF-8 characters
    // Above 0: the entry is a run of that many empty lines, not a line.
    std::vector<std::size_t> EmptyRun = std::vector<std::size_t>(kLines);
    std::vector<ParsedLine> Parsed = std::vector<ParsedLine>(kLines);
    std::size_t Count = 0;
    bool Done = false;  // read by a reading thread

    std::string_view Head(std::size_t i) const { return {Heads.data() + i * kColumns, HeadSizes[i]}; }
};

// The batches in flight, in input order: reading threads take the next
// one not yet claimed and mark it done; this thread waits for the oldest.
class BatchQueue {
public:
    void Submit(LineBatch* batch)
    {
        {
            std::lock_guard lock(mutex_);
            batch->Done = false;
            submitted_.push_back(batch);
            waiting_.push_back(batch);
        }
        changed_.notify_all();
    }
    // The next batch to read, or null once closed and nothing waits.
    LineBatch* Claim()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !waiting_.empty() || closed_; });
        if (waiting_.empty())
            return nullptr;
        LineBatch* batch = waiting_.front();
        waiting_.pop_front();
        return batch;
    }
    void MarkDone(LineBatch* batch)
    {
        {
            std::lock_guard lock(mutex_);
            batch->Done = true;
        }
        changed_.notify_all();
    }
    // The oldest batch submitted, once it is read; null when none is in flight.
    LineBatch* TakeOldest()
    {
        std::unique_lock lock(mutex_);
        if (submitted_.empty())
            return nullptr;
        LineBatch* batch = submitted_.front();
        changed_.wait(lock, [batch] { return batch->Done; });
        submitted_.pop_front();
        return batch;
    }
    std::size_t InFlight()
    {
        std::lock_guard lock(mutex_);
        return submitted_.size();
    }
    void Close()
    {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<LineBatch*> submitted_;  // in input order, until taken
    std::deque<LineBatch*> waiting_;    // not yet claimed by a reading thread
    bool closed_ = false;
};

void ReadBatches(BatchQueue& queue, RecordDigits digits)
{
    while (LineBatch* batch = queue.Claim()) {
        for (std::size_t i = 0; i < batch->Count; ++i)
            if (batch->Lengths[i] >= 80)
                batch->Parsed[i] = ParseObservationLine(batch->Head(i), true, digits);
        queue.MarkDone(batch);
    }
}

}  // namespace

void ForEachParsedLine(InputFile& input, RecordDigits digits, const ParsedLineHandler& onLine,
                       const EmptyLinesHandler& onEmptyLines)
{
    // A few batches in flight bound the memory (about 3 MB whatever the
    // input). One reading thread keeps pace with this one, which splits the
    // lines and adds them to the run in order: a second only made three
    // threads share two cores, 8% slower over 1 M records.
    constexpr std::size_t kInFlight = 6;
    constexpr int kReadingThreads = 1;
    BatchQueue queue;
    // Made as they are first needed: a short input uses one.
    std::vector<std::unique_ptr<LineBatch>> pool;
    std::vector<LineBatch*> spare;
    const auto nextBatch = [&]() -> LineBatch* {
        if (spare.empty()) {
            pool.push_back(std::make_unique<LineBatch>());
            return pool.back().get();
        }
        LineBatch* batch = spare.back();
        spare.pop_back();
        return batch;
    };
    std::vector<std::thread> readers;
    for (int i = 0; i < kReadingThreads; ++i)
        readers.emplace_back(ReadBatches, std::ref(queue), digits);
    std::exception_ptr failure;

    const auto consumeOldest = [&] {
        LineBatch* batch = queue.TakeOldest();
        if (!failure) {
            try {
                for (std::size_t i = 0; i < batch->Count; ++i) {
                    if (batch->EmptyRun[i] > 0)
                        onEmptyLines(batch->EmptyRun[i]);
                    else
                        onLine(batch->Head(i), batch->Lengths[i], batch->Parsed[i], batch->Utf8[i] != 0);
                }
            } catch (...) {
                failure = std::current_exception();
            }
        }
        batch->Count = 0;
        spare.push_back(batch);
    };
    LineBatch* filling = nextBatch();
    // Thrown out of the input's reading once a line's handler has failed:
    // the rest of the input is not read.
    struct HandlerFailed {};
    const auto submit = [&] {
        queue.Submit(filling);
        if (spare.empty() && pool.size() > kInFlight)
            consumeOldest();
        filling = nextBatch();
        if (failure)
            throw HandlerFailed{};
    };
    const auto keep = [&](std::string_view head, std::size_t length, bool utf8) {
        LineBatch& batch = *filling;
        // A whole head is copied as a fixed 80 bytes: a copy of unknown
        // size costs more than the rest of the line's splitting.
        char* slot = batch.Heads.data() + batch.Count * kColumns;
        if (head.size() == kColumns)
            std::memcpy(slot, head.data(), kColumns);
        else
            head.copy(slot, head.size());
        batch.HeadSizes[batch.Count] = head.size();
        batch.Lengths[batch.Count] = length;
        batch.Utf8[batch.Count] = utf8;
        batch.EmptyRun[batch.Count] = 0;
        if (++batch.Count == LineBatch::kLines)
            submit();
    };
    const auto keepEmpty = [&](std::size_t count) {
        LineBatch& batch = *filling;
        batch.HeadSizes[batch.Count] = 0;
        batch.Lengths[batch.Count] = 0;
        batch.EmptyRun[batch.Count] = count;
        if (++batch.Count == LineBatch::kLines)
            submit();
    };

    try {
        input.ForEachLine(keep, keepEmpty);
        if (filling->Count > 0)
            queue.Submit(filling);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    while (queue.InFlight() > 0)
        consumeOldest();
    queue.Close();
    for (std::thread& reader : readers)
        reader.join();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace trasel::cli
