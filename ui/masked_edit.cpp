/*
 * Keeps a line edit's text in the shape of its mask by taking typing, deletion and pasting away
 * from the line edit. An editing step reads the field with Current and CurrentSelection, lets an
 * edit_mask function change that copy, and writes text and caret back with Show. Between events
 * modified_ arms the check on leaving and on Enter, and textAtFocusIn_ holds what Escape restores.
 * ValidateEdit reports an unfilled position by throwing, and both its callers, keyPressEvent and
 * CheckOnLeaving, catch that and show the message.
 */
#include "ui/masked_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <memory>

#include "textconv/textconv.h"
#include "ui/dialogs.h"
#include "ui/latin1_text.h"

namespace trasel {
namespace {

bool IsCaretKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
}

}  // namespace

MaskedEdit::MaskedEdit(std::string_view mask, QWidget* parent) : QLineEdit(parent), mask_(ParseEditMask(mask))
{
    setMaxLength(static_cast<int>(mask_.Template.size()));
    // A drop would put text into the field around the template.
    setAcceptDrops(false);
    SetText("");
}

void MaskedEdit::SetText(std::string_view text)
{
    setText(FromLatin1(FitText(mask_, text)));
    skippedLiteralAt_ = std::string::npos;
    modified_ = false;
    // While the field has the focus, Escape must return to this new text, not to one from before
    // the assignment.
    if (hasFocus())
        textAtFocusIn_ = this->text();
}

std::string MaskedEdit::Text() const
{
    return FieldText(mask_, ToLatin1(text()));
}

MaskedText MaskedEdit::Current() const
{
    const auto caret = static_cast<std::size_t>(hasSelectedText() ? selectionStart() : cursorPosition());
    return {ToLatin1(text()), caret, caret == skippedLiteralAt_};
}

MaskSelection MaskedEdit::CurrentSelection() const
{
    if (!hasSelectedText())
        return {static_cast<std::size_t>(cursorPosition()), 0};
    // The one-character highlight ShowCaretAt makes counts as a selection of length 1, so at a
    // plain caret the edit functions get the character under it.
    return {static_cast<std::size_t>(selectionStart()), static_cast<std::size_t>(selectionLength())};
}

void MaskedEdit::Show(const MaskedText& field)
{
    setText(FromLatin1(field.Display));
    ShowCaretAt(field.Caret);
    skippedLiteralAt_ = field.CaretSkippedLiteral ? field.Caret : std::string::npos;
}

// The position the next key goes to is shown selected, as overwriting
// fields do; past the last position the plain cursor stands at the end.
void MaskedEdit::ShowCaretAt(std::size_t position)
{
    const int size = static_cast<int>(text().size());
    const int caret = static_cast<int>(std::min<std::size_t>(position, static_cast<std::size_t>(size)));
    if (caret < size) {
        // The negative length puts the anchor after the character and the cursor before it: caret
        // 2 gives anchor 3 and cursor 2, which AnchorAtCaret relies on.
        setSelection(caret + 1, -1);
    } else {
        setCursorPosition(size);
    }
}

void MaskedEdit::TypeText(const QString& typed)
{
    for (const QChar c : typed) {
        // Read again for each character, since Show has moved the caret. A refused character ends
        // the loop, and those before it stay in the field.
        MaskedText field = Current();
        const std::string before = field.Display;
        // The range test comes before the cast, which would cut U+0130 down to 0x30, the digit 0.
        const bool accepted =
            c.unicode() <= 0xFF && TypeCharacter(mask_, field, CurrentSelection(), static_cast<char>(c.unicode()));
        if (!accepted) {
            Beep();
            return;
        }
        if (field.Display != before)
            modified_ = true;
        Show(field);
    }
}

void MaskedEdit::Paste(const QString& pasted)
{
    // Returns before modified_ is set, so an empty clipboard does not count as a change.
    if (pasted.isEmpty())
        return;
    MaskedText field = Current();
    PasteText(mask_, field, CurrentSelection(), ToLatin1(pasted));
    // A paste counts as a change even where it leaves the field as it was,
    // so that an incomplete value pasted in cannot leave unchecked.
    modified_ = true;
    Show(field);
}

void MaskedEdit::DeleteSelected()
{
    MaskedText field = Current();
    const std::string before = field.Display;
    DeleteSelection(mask_, field, CurrentSelection());
    if (field.Display != before)
        modified_ = true;
    Show(field);
}

void MaskedEdit::CutSelected()
{
    if (!hasSelectedText())
        return;
    copy();
    DeleteSelected();
}

void MaskedEdit::DeleteBefore()
{
    MaskedText field = Current();
    const std::string before = field.Display;
    DeleteBackward(mask_, field, CurrentSelection());
    if (field.Display != before)
        modified_ = true;
    Show(field);
}

void MaskedEdit::MoveCaret(int key)
{
    skippedLiteralAt_ = std::string::npos;
    const std::size_t size = mask_.Template.size();
    std::size_t caret = Current().Caret;
    switch (key) {
    case Qt::Key_Left:
        // Position 0 is tested first because caret - 1 is unsigned and would wrap; npos means no
        // earlier digit position, and the caret stays.
        if (caret > 0) {
            const std::size_t previous = PreviousDigitPosition(mask_, caret - 1);
            if (previous != std::string::npos)
                caret = previous;
        }
        break;
    case Qt::Key_Right:
        if (caret < size)
            caret = NextDigitPosition(mask_, caret + 1);
        break;
    case Qt::Key_Home:
        caret = NextDigitPosition(mask_, 0);
        break;
    case Qt::Key_End:
        caret = size;
        break;
    default:
        return;
    }
    ShowCaretAt(caret);
}

void MaskedEdit::ValidateEdit()
{
    const std::size_t unfilled = FirstUnfilledPosition(mask_, ToLatin1(text()));
    if (unfilled == std::string::npos)
        return;
    // setFocus sends its focus events before it returns, so the flag is needed only around this
    // call. The caret is placed before the throw, which leaves the callers only the message to
    // show.
    refocusing_ = true;
    setFocus(Qt::OtherFocusReason);
    refocusing_ = false;
    ShowCaretAt(unfilled);
    Beep();
    throw TraselError(std::string(kInvalidInputMessage));
}

void MaskedEdit::CheckOnLeaving(QFocusEvent* event)
{
    if (!modified_ || refocusing_)
        return;
    // Another window taking the activation, or a menu opening, is no leaving.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason) {
        return;
    }
    // Nor is the window closing: the check is for moving to another control.
    const QWidget* next = QApplication::focusWidget();
    // By the time of the focus-out event focusWidget() already names the widget gaining the focus;
    // it is null when none in this application does.
    if (next == nullptr || next == this || next->window() != window())
        return;
    try {
        ValidateEdit();
        // Reached only when ValidateEdit has not thrown: a refused field stays modified, so Escape
        // can still restore it and the next leaving checks it again.
        modified_ = false;
    } catch (const std::exception& error) {
        // A click that tried to take the focus is dropped by the display.
        ShowException(error);
    }
}

void MaskedEdit::keyPressEvent(QKeyEvent* event)
{
    // Keypad keys carry an extra modifier bit; without masking it out, keypad arrows and Delete
    // would fail the NoModifier tests below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        if (!modified_) {
            event->ignore();
            return;
        }
        setText(textAtFocusIn_);
        skippedLiteralAt_ = std::string::npos;
        modified_ = false;
        ShowCaretAt(NextDigitPosition(mask_, 0));
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!modified_)
            return;
        try {
            // modified_ stays set even when the value passes, so Escape still works after Enter.
            ValidateEdit();
        } catch (const std::exception& error) {
            ShowException(error);
        }
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        Paste(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        CutSelected();
        return;
    }
    if (key == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        DeleteSelected();
        return;
    }
    if (key == Qt::Key_Backspace && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        DeleteBefore();
        return;
    }
    if (IsCaretKey(key) && modifiers == Qt::NoModifier) {
        MoveCaret(key);
        return;
    }
    // Selecting and copying are the line edit's own; nothing else of it may
    // edit the text (undo, word deletion and the like), so the rest is ours.
    if (IsCaretKey(key) || event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
        if (modifiers & Qt::ShiftModifier)
            AnchorAtCaret();
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    // Control characters such as Backspace's also come as event text, hence the isPrint test; keys
    // with Ctrl, Alt or Meta are commands, not input.
    const bool commandKey = (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    if (!typed.isEmpty() && !commandKey && typed.front().isPrint()) {
        TypeText(typed);
        return;
    }
    event->ignore();
}

void MaskedEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text is taken; the preedit string is not shown, as it would stand in the
    // field outside the template.
    if (!event->commitString().isEmpty())
        TypeText(event->commitString());
    event->accept();
}

void MaskedEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    skippedLiteralAt_ = std::string::npos;
    const Qt::FocusReason reason = event->reason();
    // Coming back after a refused check keeps the text from before the edit.
    if (refocusing_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    textAtFocusIn_ = text();
}

void MaskedEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    CheckOnLeaving(event);
}

// With the caret at 2 the highlight has cursor 2 and anchor 3, so Shift+Right alone would move the
// cursor to 3 and select nothing. Dropping the highlight sets both to 2, and the key then selects
// position 2. On the next Shift+Right the cursor is at 3, not at the selection start, so the
// selection is left to grow.
void MaskedEdit::AnchorAtCaret()
{
    // The caret's one-character highlight is anchored after the caret; a
    // selection widened from it starts at the caret, as the highlight shows.
    if (hasSelectedText() && selectionLength() == 1 && cursorPosition() == selectionStart())
        setCursorPosition(selectionStart());
}

void MaskedEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->modifiers() & Qt::ShiftModifier)
        AnchorAtCaret();
    QLineEdit::mousePressEvent(event);
}

void MaskedEdit::mouseReleaseEvent(QMouseEvent* event)
{
    skippedLiteralAt_ = std::string::npos;
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // Placing the cursor drops the highlight, so Paste starts at the click with an empty
        // selection. Returning afterwards keeps the line edit's own middle-click paste from
        // running.
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        Paste(QGuiApplication::clipboard()->text(QClipboard::Selection));
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    // A plain click moves the caret on to a digit position; a selection made by dragging is left
    // as it is.
    if (event->button() == Qt::LeftButton && !hasSelectedText()) {
        ShowCaretAt(NextDigitPosition(mask_, static_cast<std::size_t>(cursorPosition())));
    }
}

void MaskedEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The line edit's own menu edits around the template; this one does not.
    auto menu = std::make_unique<QMenu>(this);
    QAction* cut = menu->addAction(QLineEdit::tr("Cu&t"), this, &MaskedEdit::CutSelected);
    QAction* copyAction = menu->addAction(QLineEdit::tr("&Copy"), this, &QLineEdit::copy);
    QAction* paste = menu->addAction(QLineEdit::tr("&Paste"), this,
                                     [this] { Paste(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
    QAction* remove = menu->addAction(QLineEdit::tr("Delete"), this, &MaskedEdit::DeleteSelected);
    menu->addSeparator();
    menu->addAction(QLineEdit::tr("Select All"), this, &QLineEdit::selectAll);
    cut->setEnabled(hasSelectedText());
    copyAction->setEnabled(hasSelectedText());
    remove->setEnabled(hasSelectedText());
    paste->setEnabled(!QGuiApplication::clipboard()->text(QClipboard::Clipboard).isEmpty());
    menu->exec(event->globalPos());
}

}  // namespace trasel
