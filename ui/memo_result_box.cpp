/*
 * Holds result lines back in pending_ until Flush writes them in one call; memo_ is untouched
 * before that.
 */
#include "ui/memo_result_box.h"

#include "ui/latin1_text.h"

namespace trasel {

void MemoResultBox::Clear()
{
    pending_.clear();
    anyPending_ = false;
    cleared_ = true;
}

void MemoResultBox::Append(std::string_view line)
{
    // anyPending_ tells an empty first line from no line, so two empty lines give one break.
    if (anyPending_) pending_ += u'\n';
    pending_ += FromLatin1(line);
    anyPending_ = true;
}

void MemoResultBox::Flush()
{
    if (cleared_) {
        if (anyPending_) {
            memo_.setPlainText(pending_);
        } else {
            memo_.clear();
        }
    } else if (anyPending_) {
        memo_.appendPlainText(pending_);
    }
    pending_.clear();
    anyPending_ = false;
    cleared_ = false;
}

}  // namespace trasel
