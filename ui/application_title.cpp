#include "ui/application_title.h"

#include <QCoreApplication>

#include <algorithm>

namespace trasel {

QString ApplicationTitleFromPath(const QString& programFile)
{
    const qsizetype slash = std::max(programFile.lastIndexOf(u'/'), programFile.lastIndexOf(u'\\'));
    QString name = programFile.mid(slash + 1);
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    if (name.isEmpty())
        return name;
    // An installed program's file is lower case by custom ("trasel"); its
    // title starts with a capital, whatever case the file is spelled in.
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString ApplicationTitle()
{
    return ApplicationTitleFromPath(QCoreApplication::applicationFilePath());
}

}  // namespace trasel
