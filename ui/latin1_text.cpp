/*
 * Converts text by explicit length in both directions, so embedded NULs survive.
 */
#include "ui/latin1_text.h"

namespace trasel {

QString FromLatin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToLatin1(const QString& text)
{
    // Holds the bytes until the returned string has copied them.
    const QByteArray bytes = text.toLatin1();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace trasel
