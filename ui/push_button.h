// A push button that Enter and keypad Enter press while it has the focus, as
// Space does. It is no default button: Enter in another control of the
// window does not press it.
#pragma once

#include <QPushButton>

namespace trasel {

class PushButton : public QPushButton {
    Q_OBJECT

public:
    explicit PushButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace trasel
