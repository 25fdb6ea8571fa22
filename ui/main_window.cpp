#include "ui/main_window.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QMouseEvent>
#include <QPalette>
#include <QTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <exception>
#include <optional>

#include "ephemeris/ephemeris.h"
#include "textconv/textconv.h"
#include "ui/dialogs.h"
#include "ui/latin1_text.h"
#include "ui/line_list.h"
#include "ui/records_edit.h"
#include "ui/text_edit_result_box.h"
#include "ui/web_link.h"
#include "ui/window_centring.h"

namespace trasel {

namespace {

constexpr int kClientWidth = 636;
constexpr int kClientHeight = 462;
// The ruler stands this far right of the input box's left edge, so that its
// first character is above the box's first text column.
constexpr int kRulerIndent = 19 - 16;
// The ruler fills the height between its top and the input box's (26 to 41)
// but the pixel row above the box.
constexpr int kRulerHeight = 41 - 26 - 1;

const char* const kRuler = "NNNNNPPPPPPPANNYYYY MM DD.ddddd HH MM SS.dd sDD MM SS.d          MM.M B      OOO";

// Full hinting rounds Liberation Mono's advance to 7 pixels at 11, so that a
// record's 80 columns make 560 pixels, each under its ruler character.
QFont RecordFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(11);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont WindowFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const QString& caption, int left, int top)
{
    auto* label = new QLabel(caption, parent);
    label->move(left, top);
    label->adjustSize();  // labels size themselves to their caption
    return label;
}

template <class Box = QPlainTextEdit>
Box* MakeTextBox(QWidget* parent, const QFont& font, int left, int top)
{
    auto* box = new Box(parent);
    box->setGeometry(left, top, 597, 160);
    box->setFont(font);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setTabChangesFocus(true);
    box->document()->setDocumentMargin(std::max(0, kRulerIndent - box->frameWidth()));
    return box;
}

MaskedEdit* MakeField(QWidget* parent, std::string_view mask, std::string_view text, QRect geometry)
{
    auto* field = new MaskedEdit(mask, parent);
    field->setGeometry(geometry);
    field->SetText(text);
    return field;
}

// Marks a failing line, and within it the failing field's columns when
// they are known, without selecting anything, and scrolls it into view:
// the next key cannot replace the line, and the focus stays where it was.
void MarkAndShow(QPlainTextEdit& box, TextRange line, const FieldLocation& where)
{
    const int start = static_cast<int>(line.Start);
    const int end = static_cast<int>(line.Start + line.Length);
    QTextEdit::ExtraSelection lineMark;
    lineMark.cursor = QTextCursor(box.document());
    lineMark.cursor.setPosition(start);
    lineMark.cursor.setPosition(end, QTextCursor::KeepAnchor);
    lineMark.format.setBackground(QColor(255, 236, 179));
    QList<QTextEdit::ExtraSelection> marks{lineMark};
    if (where.FirstColumn > 0 && where.LastColumn >= where.FirstColumn && where.LastColumn <= line.Length) {
        QTextEdit::ExtraSelection fieldMark = lineMark;
        fieldMark.cursor.setPosition(start + where.FirstColumn - 1);
        fieldMark.cursor.setPosition(start + where.LastColumn, QTextCursor::KeepAnchor);
        fieldMark.format.setBackground(QColor(255, 160, 122));
        marks << fieldMark;
    }
    box.setExtraSelections(marks);
    // Its end first, so that as much of a wrapped line shows as the box can
    // hold, then its start, where the box's caret stays.
    QTextCursor caret(box.document());
    caret.setPosition(end);
    box.setTextCursor(caret);
    box.ensureCursorVisible();
    caret.setPosition(start);
    box.setTextCursor(caret);
    box.ensureCursorVisible();
}

// Of a group of radio buttons only the checked one is reached by Tab; the
// arrow keys move between them.
void KeepCheckedAsTabStop(std::initializer_list<QRadioButton*> group)
{
    for (QRadioButton* button : group) {
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(FromLatin1(kProgramCaption));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    CentreOnFirstShow(*this);
    setFont(WindowFont());

    createTextBoxes();
    createSettings();
    createWebLink();
    nameControls();
    connectControls();

    try {
        applyStartSettings();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

void MainWindow::createTextBoxes()
{
    const QFont recordFont = RecordFont();
    recordsLabel = MakeLabel(this, QStringLiteral("Medidas:"), 19, 9);
    rulerLabel = MakeLabel(this, FromLatin1(kRuler), 19, 26);
    rulerLabel->setFont(recordFont);
    rulerLabel->adjustSize();
    // As high as the gap above the input box, its text at the top as before.
    rulerLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rulerLabel->resize(rulerLabel->width(), kRulerHeight);
    recordsEdit = MakeTextBox<RecordsEdit>(this, recordFont, 16, 41);

    calculateButton = new PushButton(QStringLiteral("Cálculo efemérides"), this);
    calculateButton->setGeometry(16, 232, 130, 25);

    listingView = MakeTextBox(this, recordFont, 16, 267);
}

void MainWindow::createSettings()
{
    startLabel = MakeLabel(this, QStringLiteral("Inicio"), 188, 215);
    startDateEdit = MakeField(this, "00/00/0000;1;_", "00/00/0000", {188, 234, 73, 21});
    startTimeEdit = MakeField(this, "00:00:00;1;_", "00:00:00", {268, 234, 51, 21});
    stepLabel = MakeLabel(this, QStringLiteral("Intervalo"), 379, 215);
    stepEdit = MakeField(this, "00;1;_", "01", {379, 234, 20, 21});

    daysButton = new QRadioButton(QStringLiteral("D"), this);
    daysButton->setGeometry(411, 236, 33, 17);
    hoursButton = new QRadioButton(QStringLiteral("H"), this);
    hoursButton->setGeometry(447, 236, 33, 17);
    minutesButton = new QRadioButton(QStringLiteral("M"), this);
    minutesButton->setGeometry(487, 236, 37, 17);
    hoursButton->setChecked(true);
    KeepCheckedAsTabStop({daysButton, hoursButton, minutesButton});

    countLabel = MakeLabel(this, QStringLiteral("Cantidad"), 571, 215);
    countEdit = MakeField(this, "000;1;_", "048", {585, 234, 28, 21});
    // The caption ends where its field ends, whatever width the font gives it
    // (42 pixels in the window's design, which puts it at 571).
    countLabel->move(countEdit->geometry().right() + 1 - countLabel->width(), countLabel->y());
}

void MainWindow::createWebLink()
{
    webLink = new QLabel(FromLatin1(kProjectWebAddress), this);
    QFont linkFont = font();
    linkFont.setPixelSize(11);
    linkFont.setUnderline(true);
    webLink->setFont(linkFont);
    QPalette linkPalette = webLink->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    webLink->setPalette(linkPalette);
    webLink->move(16, 440);
    webLink->adjustSize();
}

// Each control's object name is its member's name.
void MainWindow::nameControls()
{
    const std::pair<QWidget*, const char*> names[] = {
        {recordsEdit, "recordsEdit"},     {calculateButton, "calculateButton"},
        {listingView, "listingView"},     {startDateEdit, "startDateEdit"},
        {startTimeEdit, "startTimeEdit"}, {stepEdit, "stepEdit"},
        {daysButton, "daysButton"},       {hoursButton, "hoursButton"},
        {minutesButton, "minutesButton"}, {countEdit, "countEdit"},
        {rulerLabel, "rulerLabel"},       {recordsLabel, "recordsLabel"},
        {startLabel, "startLabel"},       {stepLabel, "stepLabel"},
        {countLabel, "countLabel"},       {webLink, "webLink"}};
    for (const auto& [widget, name] : names)
        widget->setObjectName(QString::fromLatin1(name));
}

// The button, the step unit group, the link, and the tab order.
void MainWindow::connectControls()
{
    connect(calculateButton, &QPushButton::clicked, this, &MainWindow::calculate);
    for (QRadioButton* button : {daysButton, hoursButton, minutesButton}) {
        connect(button, &QRadioButton::toggled, this, [this] {
            KeepCheckedAsTabStop({daysButton, hoursButton, minutesButton});
        });
    }
    webLink->installEventFilter(this);
    // A failing line's mark lasts until the records change.
    connect(recordsEdit, &QPlainTextEdit::textChanged, this, [this] { recordsEdit->setExtraSelections({}); });

    QWidget* const tabOrder[] = {recordsEdit, calculateButton, listingView, startDateEdit, startTimeEdit,
                                 stepEdit,    daysButton,      hoursButton, minutesButton, countEdit};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    recordsEdit->setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::applyStartSettings()
{
    FixProgramSettings();
    startDateEdit->SetText(FormatDateTime("dd/mm/yyyy", LocalNow()));
}

void MainWindow::calculate()
{
    recordsEdit->setExtraSelections({});  // a mark of the previous run goes
    const LineList input = ReadLineList(recordsEdit->toPlainText());
    RunSettings settings;
    settings.StartDate = startDateEdit->Text();
    settings.StartTime = startTimeEdit->Text();
    settings.Step = stepEdit->Text();
    settings.Count = countEdit->Text();
    settings.Unit = hoursButton->isChecked()     ? StepUnit::Hours
                    : minutesButton->isChecked() ? StepUnit::Minutes
                                                 : StepUnit::Days;

    TextEditResultBox listing(*listingView);
    PlainMessageDialog dialog;
    std::optional<FieldLocation> failedField;
    try {
        CalculateEphemeris(input.Lines, settings, listing, dialog, failedField);
        listing.Flush();
    } catch (const std::exception& error) {
        listing.Flush();
        ShowException(error);
        // The message names the field's text only; the line it came from is
        // shown in the input box once the message is closed.
        if (failedField)
            MarkAndShow(*recordsEdit, LineRange(input, failedField->LineIndex), *failedField);
    }
}

void MainWindow::openWebAddress()
{
    try {
        OpenWebAddress(kProjectWebAddress);
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

// A click on the link label: the left button released over it (a release
// goes to the control the press was on).
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == webLink && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && webLink->rect().contains(mouse->position().toPoint())) {
            openWebAddress();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace trasel
