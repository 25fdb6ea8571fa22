#include "cli/read_ahead.h"

#include <condition_variable>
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
    std::vector<ParsedLine> Parsed = std::vector<ParsedLine>(kLines);
    std::size_t Count = 0;

    std::string_view Head(std::size_t i) const { return {Heads.data() + i * kColumns, HeadSizes[i]}; }
};

// Batches handed from one thread to the other, first in first out.
class BatchQueue {
public:
    void Push(std::unique_ptr<LineBatch> batch)
    {
        {
            std::lock_guard lock(mutex_);
            batches_.push_back(std::move(batch));
        }
        ready_.notify_one();
    }
    // Null once the queue is closed and empty.
    std::unique_ptr<LineBatch> Pop()
    {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !batches_.empty() || closed_; });
        if (batches_.empty())
            return nullptr;
        std::unique_ptr<LineBatch> batch = std::move(batches_.front());
        batches_.pop_front();
        return batch;
    }
    void Close()
    {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::unique_ptr<LineBatch>> batches_;
    bool closed_ = false;
};

void ParseBatches(BatchQueue& toParse, BatchQueue& parsed)
{
    while (std::unique_ptr<LineBatch> batch = toParse.Pop()) {
        for (std::size_t i = 0; i < batch->Count; ++i)
            if (batch->Lengths[i] >= 80)
                batch->Parsed[i] = ParseObservationLine(batch->Head(i));
        parsed.Push(std::move(batch));
    }
    parsed.Close();
}

}  // namespace

void ForEachParsedLine(InputFile& input, const ParsedLineHandler& onLine)
{
    // A few batches in flight bound the memory: about 2 MB whatever the input.
    constexpr std::size_t kInFlight = 4;
    BatchQueue toParse, parsed, spare;
    std::thread reader(ParseBatches, std::ref(toParse), std::ref(parsed));
    std::size_t inFlight = 0;
    std::exception_ptr failure;

    const auto drainOne = [&] {
        std::unique_ptr<LineBatch> batch = parsed.Pop();
        --inFlight;
        if (!failure) {
            try {
                for (std::size_t i = 0; i < batch->Count; ++i)
                    onLine(batch->Head(i), batch->Lengths[i], batch->Parsed[i]);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        batch->Count = 0;
        spare.Push(std::move(batch));
    };
    std::unique_ptr<LineBatch> filling = std::make_unique<LineBatch>();
    std::size_t spareCount = 0;
    const auto submit = [&] {
        toParse.Push(std::move(filling));
        ++inFlight;
        if (inFlight >= kInFlight)
            drainOne(), ++spareCount;
        if (spareCount > 0) {
            filling = spare.Pop();
            --spareCount;
        } else {
            filling = std::make_unique<LineBatch>();
        }
    };
    const auto keep = [&](std::string_view head, std::size_t length) {
        LineBatch& batch = *filling;
        head.copy(batch.Heads.data() + batch.Count * kColumns, head.size());
        batch.HeadSizes[batch.Count] = head.size();
        batch.Lengths[batch.Count] = length;
        if (++batch.Count == LineBatch::kLines)
            submit();
    };

    try {
        input.ForEachLine(keep);
        if (filling->Count > 0)
            submit();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    toParse.Close();
    while (inFlight > 0)
        drainOne(), ++spareCount;
    reader.join();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace trasel::cli
