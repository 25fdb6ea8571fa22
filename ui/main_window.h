// The main window: the input box under its column ruler, the four run
// settings, the calculate button, the result box and the link label.
//
// Positions and sizes are pixels at 96 dpi in client coordinates.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QWidget>

#include "ui/masked_edit.h"
#include "ui/push_button.h"
#include "ui/records_edit.h"

namespace trasel {

class MainWindow : public QWidget {
    Q_OBJECT

public:
    // Builds the window and its controls, then runs applyStartSettings.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    RecordsEdit* recordsEdit;     // the input box
    PushButton* calculateButton;  // "Cálculo efemérides"
    QPlainTextEdit* listingView;  // the result box
    MaskedEdit* startDateEdit;
    MaskedEdit* startTimeEdit;
    MaskedEdit* stepEdit;
    QRadioButton* daysButton;
    QRadioButton* hoursButton;
    QRadioButton* minutesButton;
    MaskedEdit* countEdit;  // number of steps
    QLabel* rulerLabel;     // the column ruler over the input box
    QLabel* recordsLabel;
    QLabel* startLabel;
    QLabel* stepLabel;
    QLabel* countLabel;
    QLabel* webLink;  // the project's web address

    // Runs the calculation with the window's current values; an error that
    // ends it is shown, and the result box keeps what the run had written.
    // A record that failed is marked in the input box, never selected.
    void calculate();
    // Opens the project's web address.
    void openWebAddress();
    // Fixes the regional settings and puts today's date into startDateEdit.
    void applyStartSettings();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createTextBoxes();
    void createSettings();
    void createWebLink();
    void nameControls();
    void connectControls();
};

}  // namespace trasel
