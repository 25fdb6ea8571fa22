#include "ui/window_centring.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace trasel {
namespace {

QMargins OwnFrame(const QWidget& window)
{
    return window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
}

// The frame of the window itself when the window manager has told it, else
// that of another framed window on the screen, else none.
QMargins FrameToCount(const QWidget& window)
{
    const QMargins own = OwnFrame(window);
    if (!own.isNull() || window.windowFlags().testFlag(Qt::FramelessWindowHint))
        return own;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible())
            continue;
        const QMargins frame = OwnFrame(*other);
        if (!frame.isNull())
            return frame;
    }
    return {};
}

void Centre(QWidget& window, QMargins frame)
{
    const QRect available = window.screen()->availableGeometry();
    // The geometry, unlike move(), places the client area itself, whatever
    // frame the platform knows of yet.
    window.setGeometry(QRect(CentredClientPosition(window.size(), frame, available), window.size()));
}

// Centres at the first show and whenever the window's size changes before it
// is on the screen (a message box fits itself to its text as it is shown);
// by its first exposure the window manager has usually told the frame, and
// the window is centred with it.
class FirstShowCentring : public QObject {
public:
    explicit FirstShowCentring(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_) {
            if (event->type() == QEvent::Show && !shown_) {
                shown_ = true;
                Centre(window_, FrameToCount(window_));
                if (QWindow* handle = window_.windowHandle())
                    handle->installEventFilter(this);
            } else if (event->type() == QEvent::Resize && shown_) {
                Centre(window_, FrameToCount(window_));
            }
        } else if (event->type() == QEvent::Expose && window_.windowHandle()->isExposed()) {
            window_.windowHandle()->removeEventFilter(this);
            window_.removeEventFilter(this);
            Centre(window_, FrameToCount(window_));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
    bool shown_ = false;
};

}  // namespace

QPoint CentredClientPosition(QSize clientSize, QMargins frame, QRect available)
{
    const QSize framed = clientSize.grownBy(frame);
    const QPoint frameTopLeft(available.x() + (available.width() - framed.width()) / 2,
                              available.y() + (available.height() - framed.height()) / 2);
    return frameTopLeft + QPoint(frame.left(), frame.top());
}

void CentreOnFirstShow(QWidget& window)
{
    new FirstShowCentring(window);
}

}  // namespace trasel
