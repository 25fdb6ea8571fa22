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
// splitting thread made of them.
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

    std::string_view Head(std::size_t i) const { return {Heads.data() + i * kColumns, HeadSizes[i]}; }
};

// A block of the input as read, on its way to the splitting thread.
struct InputBlock {
    // Not cleared: a short input touches only the pages it is read into.
    std::unique_ptr<char[]> Bytes = std::make_unique_for_overwrite<char[]>(InputFile::kBlockSize);
    std::size_t Size = 0;
};

// What passes between the two threads: blocks of input from this one to
// the splitting thread, batches of lines back, and each emptied for reuse.
// At most kMostBlocks and kMostBatches exist, made as first needed (a short
// input makes one of each): about 4 MB whatever the input.
class Exchange {
public:
    static constexpr std::size_t kMostBlocks = 4;
    static constexpr std::size_t kMostBatches = 4;

    // This thread's next work: a full batch to hand on, else (while the
    // input lasts) an empty block to read into. Waits for either; both
    // null once every line is handed on.
    struct Work {
        LineBatch* Batch = nullptr;
        InputBlock* Block = nullptr;
    };
    Work Next()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            // A free block is read into first: the splitting thread is kept fed.
            if (!inputEnded_ && (!emptyBlocks_.empty() || blocks_.size() < kMostBlocks))
                return {nullptr, Take(emptyBlocks_, blocks_)};
            if (!fullBatches_.empty()) {
                LineBatch* batch = fullBatches_.front();
                fullBatches_.pop_front();
                return {batch, nullptr};
            }
            if (linesEnded_)
                return {};
            changed_.wait(lock);
        }
    }
    void PutFullBlock(InputBlock* block) { Put(fullBlocks_, block); }
    void PutEmptyBlock(InputBlock* block) { Put(emptyBlocks_, block); }
    void PutEmptyBatch(LineBatch* batch)
    {
        batch->Count = 0;
        Put(emptyBatches_, batch);
    }
    // No block follows the ones put (said once or more).
    void EndInput() { Set(inputEnded_); }
    // The splitting thread stops at its next block or batch.
    void Stop() { Set(stopped_); }

    // The splitting thread's side. The next full block; null at the input's
    // end or once stopped.
    InputBlock* TakeFullBlock()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopped_ || !fullBlocks_.empty() || inputEnded_; });
        if (stopped_ || fullBlocks_.empty())
            return nullptr;
        InputBlock* block = fullBlocks_.front();
        fullBlocks_.pop_front();
        return block;
    }
    // An empty batch to fill; null once stopped.
    LineBatch* TakeEmptyBatch()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopped_ || !emptyBatches_.empty() || batches_.size() < kMostBatches; });
        return stopped_ ? nullptr : Take(emptyBatches_, batches_);
    }
    void PutFullBatch(LineBatch* batch) { Put(fullBatches_, batch); }
    // No batch follows the ones put.
    void EndLines() { Set(linesEnded_); }

private:
    // A spare one, or a new one; the lock is held.
    template <class Item>
    static Item* Take(std::vector<Item*>& spare, std::vector<std::unique_ptr<Item>>& made)
    {
        if (spare.empty()) {
            made.push_back(std::make_unique<Item>());
            return made.back().get();
        }
        Item* item = spare.back();
        spare.pop_back();
        return item;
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

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<InputBlock>> blocks_;
    std::vector<InputBlock*> emptyBlocks_;
    std::deque<InputBlock*> fullBlocks_;  // in input order
    std::vector<std::unique_ptr<LineBatch>> batches_;
    std::vector<LineBatch*> emptyBatches_;
    std::deque<LineBatch*> fullBatches_;  // in input order
    bool inputEnded_ = false;
    bool linesEnded_ = false;
    bool stopped_ = false;
};

// Thrown out of the splitting once the exchange is stopped.
struct SplittingStopped {};

void ReadFields(LineBatch& batch, RecordDigits digits)
{
    for (std::size_t i = 0; i < batch.Count; ++i)
        if (batch.Lengths[i] >= 80)
            batch.Parsed[i] = ParseObservationLine(batch.Head(i), true, digits);
}

// The splitting thread: the blocks' lines into batches, their fields read,
// each batch handed back as it fills. What fails it (memory) is kept in
// failure, for this thread to throw.
void SplitLines(Exchange& exchange, RecordDigits digits, std::exception_ptr& failure)
{
    try {
        LineBatch* filling = exchange.TakeEmptyBatch();
        if (filling == nullptr)
            throw SplittingStopped{};
        const auto putFull = [&] {
            ReadFields(*filling, digits);
            exchange.PutFullBatch(filling);
            filling = exchange.TakeEmptyBatch();
            if (filling == nullptr)
                throw SplittingStopped{};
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
                putFull();
        };
        const auto keepEmpty = [&](std::size_t count) {
            LineBatch& batch = *filling;
            batch.HeadSizes[batch.Count] = 0;
            batch.Lengths[batch.Count] = 0;
            batch.EmptyRun[batch.Count] = count;
            if (++batch.Count == LineBatch::kLines)
                putFull();
        };
        // The splitter keeps what it needs of a block: each is given back
        // as the next is taken.
        InputBlock* current = nullptr;
        const auto nextBlock = [&]() -> std::string_view {
            if (current != nullptr)
                exchange.PutEmptyBlock(current);
            current = exchange.TakeFullBlock();
            return current != nullptr ? std::string_view(current->Bytes.get(), current->Size) : std::string_view();
        };
        InputFile::ForEachLineOf(nextBlock, keep, keepEmpty);
        if (filling->Count > 0) {
            ReadFields(*filling, digits);
            exchange.PutFullBatch(filling);
        }
    } catch (const SplittingStopped&) {
        // This thread stopped it: nothing to report.
    } catch (...) {
        failure = std::current_exception();
    }
    exchange.EndLines();
}

}  // namespace

void ForEachParsedLine(InputFile& input, RecordDigits digits, const ParsedLineHandler& onLine,
                       const EmptyLinesHandler& onEmptyLines)
{
    // This thread reads the blocks and hands the lines on in order; the
    // other splits the blocks into lines and reads the fields of a batch of
    // lines at a time. The reading, the splitting and the lines' handling
    // each take about a third of the work.
    Exchange exchange;
    std::exception_ptr splitFailure;  // the other thread's
    std::thread splitter(SplitLines, std::ref(exchange), digits, std::ref(splitFailure));
    std::exception_ptr failure;      // a handler's: the rest is not read
    std::exception_ptr readFailure;  // the input's: the lines before it are handed on
    for (Exchange::Work work; (work = exchange.Next()).Batch != nullptr || work.Block != nullptr;) {
        if (work.Block != nullptr) {
            InputBlock& block = *work.Block;
            try {
                block.Size = input.ReadInto(block.Bytes.get(), InputFile::kBlockSize);
            } catch (...) {
                readFailure = std::current_exception();
                block.Size = 0;
            }
            if (block.Size > 0) {
                exchange.PutFullBlock(&block);
            } else {
                exchange.PutEmptyBlock(&block);
                exchange.EndInput();
            }
            continue;
        }
        LineBatch& batch = *work.Batch;
        if (!failure) {
            try {
                for (std::size_t i = 0; i < batch.Count; ++i) {
                    if (batch.EmptyRun[i] > 0)
                        onEmptyLines(batch.EmptyRun[i]);
                    else
                        onLine(batch.Head(i), batch.Lengths[i], batch.Parsed[i], batch.Utf8[i] != 0);
                }
            } catch (...) {
                failure = std::current_exception();
                exchange.Stop();
                exchange.EndInput();
            }
        }
        exchange.PutEmptyBatch(&batch);
    }
    splitter.join();
    if (failure)
        std::rethrow_exception(failure);
    if (splitFailure)
        std::rethrow_exception(splitFailure);
    if (readFailure)
        std::rethrow_exception(readFailure);
}

}  // namespace trasel::cli
