/*
 * Collects lines for a text box and decides at Flush whether they replace its text or follow it,
 * depending on a Clear since the last Flush.
 */
#include "ui/text_edit_result_box.h"

#include "ui/latin1_text.h"

namespace trasel {

void TextEditResultBox::Clear()
{
    pending_.clear();
    anyPending_ = false;
    cleared_ = true;
}

void TextEditResultBox::Append(std::string_view line)
{
    if (anyPending_)
        pending_ += u'\n';
    pending_ += FromLatin1(line);
    anyPending_ = true;
}

void TextEditResultBox::Flush()
{
    if (cleared_) {
        if (anyPending_) {
            box_.setPlainText(pending_);
        } else {
            box_.clear();
        }
    } else if (anyPending_) {
        box_.appendPlainText(pending_);
    }
    // Reset so that a second Flush with nothing new leaves the box alone.
    pending_.clear();
    anyPending_ = false;
    cleared_ = false;
}

}  // namespace trasel
