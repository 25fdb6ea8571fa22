// Centring a top-level window on its screen, its frame included.
//
// The frame a window manager draws around a window (title bar, borders) is
// known only once the window is on the screen. Until then the frame of
// another window on the screen stands in for it, since one window manager
// frames the windows of a program alike; with none, no frame is counted.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace trasel {

// The position of a window's client area that puts the centre of the
// window with its frame at the centre of the available area (what lies
// outside panels and docks); an odd pixel goes to the right and bottom.
// A 636 x 462 window with a frame of 1, 20, 1, 1 on 0,0 1024 x 768 has its
// client area at 194,162.
QPoint CentredClientPosition(QSize clientSize, QMargins frame, QRect available);

// Centres the window on its screen when it is first shown, and once more
// when its own frame becomes known, if that frame differs from the one
// counted the first time.
void CentreOnFirstShow(QWidget& window);

}  // namespace trasel
