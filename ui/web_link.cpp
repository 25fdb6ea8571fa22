/*
 * Converts an address to a QUrl and gives it to the replaceable opener or, by default, the
 * desktop.
 */
#include "ui/web_link.h"

#include <QDesktopServices>
#include <QString>

#include "ui/latin1_text.h"

namespace trasel {

std::function<void(const QUrl&)>& WebOpenerForTesting()
{
    // Starts empty, so it tests false; callers assign through the returned reference, and the
    // setting lasts until cleared.
    static std::function<void(const QUrl&)> opener;
    return opener;
}

void OpenWebAddress(std::string_view address)
{
    const QUrl url(FromLatin1(address));
    if (WebOpenerForTesting()) {
        WebOpenerForTesting()(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

}  // namespace trasel
