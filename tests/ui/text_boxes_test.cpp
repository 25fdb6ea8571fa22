// What the calculation reads from the input box and writes into the result
// box, and the 8-bit texts between them and the core.
#include <QPlainTextEdit>
#include <QTest>

#include "ui/latin1_text.h"
#include "ui/line_list.h"
#include "ui/text_edit_result_box.h"

using namespace trasel;

// Checks the conversions between the widgets' QString texts and the calculation's 8-bit strings,
// the splitting of an input text into entries with their positions, and the buffered writing into
// the result box. Every check is table-driven: Qt Test runs the function once for each row of its
// _data partner, and QFETCH picks the row's columns by name. The functions share no state, so a
// new row or check cannot disturb the others.
class TextBoxesTest : public QObject {
    Q_OBJECT

private slots:
    // Byte values written out, so that neither direction is checked by the other.
    void latin1_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // Kept apart from the input because the trip is lossy: a euro sign leaves as '?' and comes
        // back as '?', not as the euro sign.
        QTest::addColumn<QString>("back");
        QTest::newRow("ASCII") << "23662  13/11/2025" << QByteArray("23662  13/11/2025") << "23662  13/11/2025";
        // The blank after \xb0 also ends the escape; a hex digit directly behind it would be read
        // as part of the same byte.
        QTest::newRow("degree sign and accent") << "22\u00b0 \u00e9" << QByteArray("22\xb0 \xe9") << "22\u00b0 \u00e9";
        QTest::newRow("beyond Latin-1 as ?") << "\u20ac1" << QByteArray("?1") << "?1";
        // The length 2 is needed: built from the literal alone, the QByteArray would stop at the
        // leading NUL and be empty.
        QTest::newRow("NUL inside") << QString(QChar(0)) + "a" << QByteArray("\0a", 2) << QString(QChar(0)) + "a";
        QTest::newRow("empty") << "" << QByteArray() << "";
    }
    void latin1()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, back);
        const std::string converted = ToLatin1(text);
        // Passing the size keeps bytes after a NUL in the comparison.
        QCOMPARE(QByteArray(converted.data(), qsizetype(converted.size())), bytes);
        QCOMPARE(FromLatin1(std::string_view(bytes.constData(), std::size_t(bytes.size()))), back);
    }

    void lineList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("one line, no break") << "abc" << QStringList{"abc"};
        QTest::newRow("final break is no entry") << "a\nb\n" << QStringList{"a", "b"};
        QTest::newRow("empty lines inside stay") << "a\n\nb" << QStringList{"a", "", "b"};
        QTest::newRow("CR LF line ends") << "a\r\n\r\nb\r\n" << QStringList{"a", "", "b"};
        // Differs from the empty text, which has no entry at all: the break ends one entry that
        // happens to be empty.
        QTest::newRow("one break only") << "\n" << QStringList{""};
        QTest::newRow("long line is one entry") << QString(120, u'x') + "\ny" << QStringList{QString(120, u'x'), "y"};
        QTest::newRow("Latin-1 kept, the rest as ?") << "\u00e9\u00b0\u20ac" << QStringList{"\u00e9\u00b0?"};
        QTest::newRow("lone CR ends a line") << "a\rb\r" << QStringList{"a", "b"};
        QTest::newRow("CR, LF and CR LF mixed") << "a\r\rb\nc\r\nd" << QStringList{"a", "", "b", "c", "d"};
        // Only CR followed by LF pairs up. Here LF ends "a" and CR then ends an empty entry, which
        // leaves "b" as the third.
        QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
        // Built from the character: a literal's leading U+FEFF is dropped on its way to a QString.
        QTest::newRow("byte order mark U+FEFF") << QChar(0xFEFF) + QStringLiteral("a\nb") << QStringList{"a", "b"};
        // These three characters are the UTF-8 bytes of the mark, EF BB BF, read one by one as
        // Latin-1.
        QTest::newRow("byte order mark as Latin-1 bytes") << "\u00ef\u00bb\u00bfa" << QStringList{"a"};
        QTest::newRow("U+FEFF later stays, as ?") << "a\n\ufeffb" << QStringList{"a", "?b"};
    }

    // Where each entry stands in the text, counted by hand.
    void lineRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::newRow("first") << "abc\nde" << 0 << 0 << 3;
        QTest::newRow("after LF") << "abc\nde" << 1 << 4 << 2;
        // Positions count both characters of the break: "abc" fills 0 to 2, CR is 3, LF is 4, so
        // "de" starts at 5.
        QTest::newRow("after CR LF") << "abc\r\nde" << 1 << 5 << 2;
        QTest::newRow("after lone CRs") << "a\r\rxyz\r" << 2 << 3 << 3;
        QTest::newRow("empty line") << "a\n\nb" << 1 << 2 << 0;
        // The mark is missing from the entry but still takes position 0 of the text, so the first
        // entry starts at 1.
        QTest::newRow("after a byte order mark") << QChar(0xFEFF) + QStringLiteral("abc\nd") << 0 << 1 << 3;
        // Two euro signs and the break put "x" at 3; counted in UTF-8 bytes it would be at 7.
        QTest::newRow("beyond Latin-1 counts one") << "\u20ac\u20ac\nx" << 1 << 3 << 1;
    }
    void lineRange()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(int, start);
        QFETCH(int, length);
        const LineList list = ReadLineList(text);
        const TextRange range = LineRange(list, std::size_t(index));
        QCOMPARE(range.Start, qsizetype(start));
        QCOMPARE(range.Length, qsizetype(length));
    }
    void lineList()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        const LineList list = ReadLineList(text);
        QStringList read;
        for (std::string_view line : list.Lines)
            read << FromLatin1(line);
        QCOMPARE(read, lines);
    }

    void resultBox_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("clear");
        QTest::addColumn<QStringList>("appended");
        QTest::addColumn<QString>("after");
        QTest::newRow("cleared and filled")
            << "old\nlisting" << true << QStringList{"speed", "", "row \u00b0"} << "speed\n\nrow \u00b0";
        QTest::newRow("cleared only") << "old" << true << QStringList{} << "";
        QTest::newRow("untouched") << "old" << false << QStringList{} << "old";
        QTest::newRow("appended to what was there") << "old" << false << QStringList{"new"} << "old\nnew";
        // Breaks stand between lines, not after them, so two empty lines give a single break.
        QTest::newRow("empty lines only") << "old" << true << QStringList{"", ""} << "\n";
    }
    void resultBox()
    {
        QFETCH(QString, before);
        QFETCH(bool, clear);
        QFETCH(QStringList, appended);
        QFETCH(QString, after);
        QPlainTextEdit edit;
        edit.setPlainText(before);
        TextEditResultBox box(edit);
        ResultBox& asCoreSees = box;
        if (clear)
            asCoreSees.Clear();
        for (const QString& line : appended)
            asCoreSees.Append(ToLatin1(line));
        // This holds for Clear as well as for Append: the old text stays until Flush.
        QCOMPARE(edit.toPlainText(), before);  // nothing shows before the flush
        box.Flush();
        QCOMPARE(edit.toPlainText(), after);
        // A document has one block more than it has breaks, and an empty one still has one block.
        QCOMPARE(edit.document()->blockCount(), qMax(1, int(after.count(u'\n')) + 1));
    }
};

// Supplies a main with a QApplication, which the QPlainTextEdit in the result box check needs.
QTEST_MAIN(TextBoxesTest)
#include "text_boxes_test.moc"
