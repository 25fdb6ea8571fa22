// The editing rules of the masked fields, apart from the widget: which keys a
// template takes, where the caret goes, how text is fitted and read back.
#include <QTest>

#include "textconv/textconv.h"
#include "ui/edit_mask.h"
#include "ui/latin1_text.h"

using namespace trasel;

namespace {

// Three parts split by semicolons: the template, in which 0 is a digit position and other
// characters are literals; whether literals are kept when the field is read; and the character
// that shows an unfilled position.
constexpr const char* kDate = "00/00/0000;1;_";
constexpr const char* kTime = "00:00:00;1;_";
constexpr const char* kStep = "00;1;_";
constexpr const char* kCount = "000;1;_";

// Rows are written as QString because QtTest prints those well, while the mask functions work on
// Latin-1 bytes. This and FromStd convert at that border, so one character is one position.
std::string Latin1(const QString& text)
{
    return ToLatin1(text);
}
QString FromStd(const std::string& text)
{
    return FromLatin1(text);
}

// Gives each row the same starting point whatever the row before it set.
void PinSettings(char timeSeparator)
{
    Settings() = RegionalSettings{};
    FixProgramSettings();
    // Set last, so that the row's separator holds whatever the two steps above put there.
    Settings().TimeSeparator = timeSeparator;
}

}  // namespace

// Each group calls the mask functions on plain values, with no widget. A display is the text as
// shown, blanks and literals included, and carets and selections are positions in it counted from
// 0.
class EditMaskTest : public QObject {
    Q_OBJECT

private slots:
    // The last row gives a bare template, for which the literals are kept and the blank is an
    // underscore.
    void parse_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<bool>("saveLiterals");
        QTest::addColumn<QString>("blank");
        QTest::newRow("date") << kDate << "00/00/0000" << true << "_";
        QTest::newRow("flag 0, other blank") << "000;0;*"
                                             << "000" << false << "*";
        QTest::newRow("template only") << "00"
                                       << "00" << true << "_";
    }
    void parse()
    {
        QFETCH(QString, mask);
        QFETCH(QString, templateText);
        QFETCH(bool, saveLiterals);
        QFETCH(QString, blank);
        const EditMask parsed = ParseEditMask(Latin1(mask));
        QCOMPARE(FromStd(parsed.Template), templateText);
        QCOMPARE(parsed.SaveLiterals, saveLiterals);
        QCOMPARE(QString(QChar::fromLatin1(parsed.Blank)), blank);
    }

    // Program assignments: fitted from the first position on.
    void fitText_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("timeSeparator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("display");
        // Text is laid in from the left. The stored form with ':' fits under either separator,
        // because the template's own literal is recognised and the separator in force is displayed
        // in its place.
        QTest::newRow("time as stored") << kTime << ":"
                                        << "00:00:00"
                                        << "00:00:00";
        QTest::newRow("stored time under '.'") << kTime << "."
                                               << "00:00:00"
                                               << "00.00.00";
        QTest::newRow("today's date") << kDate << ":"
                                      << "13/11/2025"
                                      << "13/11/2025";
        QTest::newRow("empty date") << kDate << ":"
                                    << ""
                                    << "__/__/____";
        QTest::newRow("short count") << kCount << ":"
                                     << "48"
                                     << "48_";
        // The slash lands on digit position 1 and leaves it blank; 2 then meets the literal at
        // position 2, which is put in for it, and goes to position 3.
        QTest::newRow("literal inserted, slash at a digit") << kDate << ":"
                                                            << "1/2"
                                                            << "1_/2_/____";
        QTest::newRow("too long") << kStep << ":"
                                  << "1234"
                                  << "12";
    }
    // The separator is pinned before the mask is parsed or the text fitted, so neither step can
    // see the previous row's settings.
    void fitText()
    {
        QFETCH(QString, mask);
        QFETCH(QString, timeSeparator);
        QFETCH(QString, text);
        QFETCH(QString, display);
        PinSettings(timeSeparator.toLatin1().at(0));
        QCOMPARE(FromStd(FitText(ParseEditMask(Latin1(mask)), Latin1(text))), display);
    }

    // One editing step from a display, caret and selection.
    void edit_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("timeSeparator");
        QTest::addColumn<QString>("display");
        // The caret and the selection are given apart. A selection of length 1 at the caret is how
        // the field shows its current position, and length 0 is used at the end, where there is no
        // position to select.
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<QString>("operation");  // "type:<c>", "delete", "backspace", "paste:<text>"
        // False means that the key was refused, in which case the display and the caret stay as
        // they were. Delete, backspace and paste give no answer, so their rows have true.
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("expectedDisplay");
        QTest::addColumn<int>("expectedCaret");

        QTest::newRow("digit overwrites, caret moves on") << kCount << ":"
                                                          << "048" << 0 << 0 << 1 << "type:1" << true << "148" << 1;
        // The 4 goes to position 1; the caret would then stand on the slash at 2, so it moves on
        // to 3.
        QTest::newRow("digit before a literal, caret skips it")
            << kDate << ":"
            << "13/11/2025" << 1 << 1 << 1 << "type:4" << true << "14/11/2025" << 3;
        QTest::newRow("last digit, caret at the end") << kStep << ":"
                                                      << "01" << 1 << 1 << 1 << "type:7" << true << "07" << 2;
        QTest::newRow("digit at the end refused") << kStep << ":"
                                                  << "07" << 2 << 2 << 0 << "type:1" << false << "07" << 2;
        QTest::newRow("letter refused") << kCount << ":"
                                        << "048" << 0 << 0 << 1 << "type:a" << false << "048" << 0;
        // A space does not clear a position when typed; that is left to delete and backspace.
        QTest::newRow("blank refused") << kCount << ":"
                                       << "048" << 0 << 0 << 1 << "type: " << false << "048" << 0;
        // Typing the next literal jumps from position 1 past the slash at 2 to 3. The position
        // left behind stays blank and the 1 is not moved.
        QTest::newRow("next literal's character moves past it")
            << kDate << ":"
            << "1_/__/____" << 1 << 1 << 1 << "type:/" << true << "1_/__/____" << 3;
        QTest::newRow("another literal's character refused")
            << kTime << ":"
            << "12:__:__" << 3 << 3 << 1 << "type:/" << false << "12:__:__" << 3;
        QTest::newRow("separator in force moves past it")
            << kTime << "."
            << "1_.__.__" << 1 << 1 << 1 << "type:." << true << "1_.__.__" << 3;
        // For typing, the character shown is the one that counts: under '.' the template's ':' is
        // refused. Pasting is more lenient, as a row below shows.
        QTest::newRow("template's ':' refused under '.'")
            << kTime << "."
            << "1_.__.__" << 1 << 1 << 1 << "type::" << false << "1_.__.__" << 1;
        QTest::newRow("no literal ahead") << kStep << ":"
                                          << "1_" << 1 << 1 << 1 << "type:/" << false << "1_" << 1;
        // A longer selection is blanked before the digit goes in, so 48 does not survive behind
        // the 5.
        QTest::newRow("digit clears a selection first") << kCount << ":"
                                                        << "048" << 0 << 0 << 3 << "type:5" << true << "5__" << 1;
        // The caret stands on the slash, so 5 goes to position 3. The result has month 51: the
        // mask checks kinds of character, not dates.
        QTest::newRow("digit on a literal goes to the next digit")
            << kDate << ":"
            << "13/11/2025" << 2 << 2 << 1 << "type:5" << true << "13/51/2025" << 4;

        QTest::newRow("delete all") << kCount << ":"
                                    << "048" << 0 << 0 << 3 << "delete" << true << "___" << 0;
        // Positions 1 to 4 are covered. The three digits become blanks, the slash at 2 stays, and
        // the caret goes to the start of the selection.
        QTest::newRow("delete keeps literals") << kDate << ":"
                                               << "13/11/2025" << 1 << 1 << 4 << "delete" << true << "1_/__/2025" << 1;
        // Nothing moves left to fill the gap, so the 8 keeps its position.
        QTest::newRow("delete the caret's position") << kCount << ":"
                                                     << "048" << 1 << 1 << 1 << "delete" << true << "0_8" << 1;
        QTest::newRow("delete at the end") << kCount << ":"
                                           << "048" << 3 << 3 << 0 << "delete" << true << "048" << 3;

        // A selection of one position counts as a bare caret, so the position before it is
        // cleared. With two or more selected, the selection itself is cleared, as in a later row.
        QTest::newRow("backspace clears the position before")
            << kCount << ":"
            << "048" << 2 << 2 << 1 << "backspace" << true << "0_8" << 1;
        // From position 3 the caret passes over the slash at 2 and clears the digit at 1.
        QTest::newRow("backspace over a literal")
            << kDate << ":"
            << "13/11/2025" << 3 << 3 << 1 << "backspace" << true << "1_/11/2025" << 1;
        // Nothing stands before the caret, so the 0 stays although its position is selected.
        QTest::newRow("backspace at the start") << kCount << ":"
                                                << "048" << 0 << 0 << 1 << "backspace" << true << "048" << 0;
        QTest::newRow("backspace clears a selection") << kCount << ":"
                                                      << "048" << 0 << 0 << 2 << "backspace" << true << "__8" << 0;
        QTest::newRow("backspace at the end") << kCount << ":"
                                              << "048" << 3 << 3 << 0 << "backspace" << true << "04_" << 2;

        QTest::newRow("paste a whole date")
            << kDate << ":"
            << "13/11/2025" << 0 << 0 << 10 << "paste:01/02/2011" << true << "01/02/2011" << 10;
        // The digits fill 0, 1, 3, 4, 6 and 7, stepping over both slashes, and the caret ends
        // behind the last one, at 8.
        QTest::newRow("paste inserts the literals")
            << kDate << ":"
            << "__/__/____" << 0 << 0 << 0 << "paste:010220" << true << "01/02/20__" << 8;
        // The selection is cleared first, so the old 8 does not stay behind the shorter text.
        QTest::newRow("paste short over a selection") << kCount << ":"
                                                      << "048" << 0 << 0 << 3 << "paste:12" << true << "12_" << 2;
        QTest::newRow("paste from the caret") << kCount << ":"
                                              << "048" << 1 << 1 << 1 << "paste:9" << true << "098" << 2;
        // A letter that would be refused as a key takes up its position as a blank here, so the 3
        // still lands in the third place.
        QTest::newRow("paste: a letter becomes blank") << kCount << ":"
                                                       << "048" << 0 << 0 << 3 << "paste:1a3" << true << "1_3" << 3;
        QTest::newRow("paste a time with ':' under '.'")
            << kTime << "."
            << "__.__.__" << 0 << 0 << 8 << "paste:12:30:00" << true << "12.30.00" << 8;
        // Just the 1 before the break is used. The selection was already cleared, so the second
        // position is blank rather than the old 1.
        QTest::newRow("paste stops at a line break") << kStep << ":"
                                                     << "01" << 0 << 0 << 2 << "paste:1\n456" << true << "1_" << 1;
        // Position 2 takes the 1; the other four characters have no place left and are dropped.
        QTest::newRow("paste stops at the last position")
            << kCount << ":"
            << "048" << 2 << 2 << 1 << "paste:12345" << true << "041" << 3;
    }
    void edit()
    {
        QFETCH(QString, mask);
        QFETCH(QString, timeSeparator);
        QFETCH(QString, display);
        QFETCH(int, caret);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(QString, operation);
        QFETCH(bool, accepted);
        QFETCH(QString, expectedDisplay);
        QFETCH(int, expectedCaret);
        PinSettings(timeSeparator.toLatin1().at(0));

        const EditMask parsed = ParseEditMask(Latin1(mask));
        MaskedText field{Latin1(display), std::size_t(caret)};
        const MaskSelection selection{std::size_t(selectionStart), std::size_t(selectionLength)};
        // Stays true for the operations that return nothing, which matches the true in their rows.
        bool result = true;
        if (operation.startsWith("type:")) {
            // Index 5 is the character right after "type:", so a colon or a space can be given as
            // the key too.
            result = TypeCharacter(parsed, field, selection, operation.toLatin1().at(5));
        } else if (operation == "delete") {
            DeleteSelection(parsed, field, selection);
        } else if (operation == "backspace") {
            DeleteBackward(parsed, field, selection);
        } else if (operation.startsWith("paste:")) {
            PasteText(parsed, field, selection, Latin1(operation.mid(6)));
        } else {
            // A misspelt operation fails here instead of passing as a step that changed nothing.
            QFAIL("unknown operation");
        }
        QCOMPARE(result, accepted);
        QCOMPARE(FromStd(field.Display), expectedDisplay);
        QCOMPARE(int(field.Caret), expectedCaret);
    }

    // Keys typed one after another from a display with the caret (or a
    // selection of everything) at its start, the caret's position selected
    // between keys as the field shows it.
    void typedSequence_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("timeSeparator");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("allSelected");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expectedDisplay");
        QTest::addColumn<int>("expectedCaret");
        // The number of keys refused over the whole sequence; the keys after a refused one are
        // still typed.
        QTest::addColumn<int>("refused");

        // After 14 the caret has already skipped to 3, so the slash typed next must be taken
        // without moving, or it would jump on to the year.
        QTest::newRow("date as written, from the first position") << kDate << ":"
                                                                  << "13/11/2025" << false << "14/11/2025"
                                                                  << "14/11/2025" << 10 << 0;
        // The first key blanks the whole date here, where in the row before it the old digits stay
        // until they are overwritten. Both end alike.
        QTest::newRow("date as written, all selected") << kDate << ":"
                                                       << "13/11/2025" << true << "14/11/2025"
                                                       << "14/11/2025" << 10 << 0;
        QTest::newRow("date without separators") << kDate << ":"
                                                 << "13/11/2025" << true << "14112025"
                                                 << "14/11/2025" << 10 << 0;
        QTest::newRow("time as written") << kTime << ":"
                                         << "00:00:00" << false << "20:15:30"
                                         << "20:15:30" << 8 << 0;
        QTest::newRow("time as written, all selected") << kTime << ":"
                                                       << "00:00:00" << true << "20:15:30"
                                                       << "20:15:30" << 8 << 0;
        QTest::newRow("time under '.', its separator") << kTime << "."
                                                       << "00.00.00" << false << "20.15.30"
                                                       << "20.15.30" << 8 << 0;
        // After a single digit no literal has been skipped yet, so each slash moves the caret,
        // from 1 to 3 and from 4 to 6, and leaves a blank behind.
        QTest::newRow("separator in a digit position jumps") << kDate << ":"
                                                             << "__/__/____" << false << "1/2/2025"
                                                             << "1_/2_/2025" << 10 << 0;
        // The first slash matches the one already skipped and the caret stays at 3. The second is
        // a real jump over the empty month to 6, where 20 begins the year.
        QTest::newRow("second separator jumps") << kDate << ":"
                                                << "__/__/____" << false << "14//20"
                                                << "14/__/20__" << 8 << 0;
        // The ':' is refused at position 3 but does not use up the skipped slash, so the '/' after
        // it is still accepted without a move.
        QTest::newRow("refused key keeps the skip") << kDate << ":"
                                                    << "__/__/____" << false << "14:/11"
                                                    << "14/11/____" << 6 << 1;
        // Only the literal that was skipped is accepted again: '/' in a time counts as one
        // refusal, and 30 then goes into the minutes.
        QTest::newRow("another literal is no skipped one") << kTime << ":"
                                                           << "__:__:__" << false << "12/30"
                                                           << "12:30:__" << 6 << 1;
        QTest::newRow("skip after the month too") << kDate << ":"
                                                  << "__/__/____" << false << "01/02/"
                                                  << "01/02/____" << 6 << 0;
    }
    void typedSequence()
    {
        QFETCH(QString, mask);
        QFETCH(QString, timeSeparator);
        QFETCH(QString, display);
        QFETCH(bool, allSelected);
        QFETCH(QString, keys);
        QFETCH(QString, expectedDisplay);
        QFETCH(int, expectedCaret);
        QFETCH(int, refused);
        PinSettings(timeSeparator.toLatin1().at(0));

        const EditMask parsed = ParseEditMask(Latin1(mask));
        // One field is kept for the whole sequence. In "14//20" both slashes find the same display
        // and caret, yet act differently, so the result depends on what was typed before.
        MaskedText field{Latin1(display), 0};
        MaskSelection selection{0, allSelected ? field.Display.size() : 1};
        int refusals = 0;
        for (const char key : Latin1(keys)) {
            if (!TypeCharacter(parsed, field, selection, key))
                ++refusals;
            // Selects the position at the new caret, as the field does after a key. At the end
            // there is none, so the length is 0.
            selection = {field.Caret, field.Caret < field.Display.size() ? 1u : 0u};
        }
        QCOMPARE(FromStd(field.Display), expectedDisplay);
        QCOMPARE(int(field.Caret), expectedCaret);
        QCOMPARE(refusals, refused);
    }

    // Blanks are read as spaces in their own positions, so "7_" and "_7" give different texts and
    // an empty date is still ten characters long.
    void fieldText_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("timeSeparator");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("text");
        QTest::newRow("step with its second digit unfilled") << kStep << ":"
                                                             << "7_"
                                                             << "7 ";
        QTest::newRow("step with its first digit unfilled") << kStep << ":"
                                                            << "_7"
                                                            << " 7";
        QTest::newRow("gap in the count") << kCount << ":"
                                          << "0_8"
                                          << "0 8";
        QTest::newRow("count with its leading zero") << kCount << ":"
                                                     << "048"
                                                     << "048";
        QTest::newRow("empty date keeps its length") << kDate << ":"
                                                     << "__/__/____"
                                                     << "  /  /    ";
        QTest::newRow("full date") << kDate << ":"
                                   << "13/11/2025"
                                   << "13/11/2025";
        QTest::newRow("time under '.'") << kTime << "."
                                        << "12.30.00"
                                        << "12.30.00";
        // The display was made under '.', but the text carries the separator in force at the time
        // of reading, not the one shown.
        QTest::newRow("separators in force when read") << kTime << ":"
                                                       << "12.30.00"
                                                       << "12:30:00";
        // With flag 0 the slash is left out, while the blank still counts as a space: five
        // positions give four characters.
        QTest::newRow("literals not saved") << "00/00;0;_"
                                            << ":"
                                            << "12/3_"
                                            << "123 ";
    }
    void fieldText()
    {
        QFETCH(QString, mask);
        QFETCH(QString, timeSeparator);
        QFETCH(QString, display);
        QFETCH(QString, text);
        PinSettings(timeSeparator.toLatin1().at(0));
        QCOMPARE(FromStd(FieldText(ParseEditMask(Latin1(mask)), Latin1(display))), text);
    }

    void firstUnfilledPosition_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("display");
        QTest::addColumn<int>("position");  // -1: complete
        QTest::newRow("7_") << kStep << "7_" << 1;
        QTest::newRow("07") << kStep << "07" << -1;
        // Literals are counted too: the first digit of the month is position 3, behind two digits
        // and a slash.
        QTest::newRow("gap in the month") << kDate << "13/_1/2025" << 3;
        QTest::newRow("cleared count") << kCount << "___" << 0;
    }
    void firstUnfilledPosition()
    {
        QFETCH(QString, mask);
        QFETCH(QString, display);
        QFETCH(int, position);
        PinSettings(':');
        const std::size_t found = FirstUnfilledPosition(ParseEditMask(Latin1(mask)), Latin1(display));
        // The value for "not found" does not fit an int, so it is turned into the -1 of the rows
        // by hand.
        QCOMPARE(found == std::string::npos ? -1 : int(found), position);
    }
};

// No window is opened here, so a core application is enough and the tests need no display.
QTEST_GUILESS_MAIN(EditMaskTest)
#include "edit_mask_test.moc"
