/*
 * Converts between UTF-8 byte strings and QString by length, so embedded zero bytes survive.
 */
#include "platform/ui/qt/qtstrings.h"

QString ToQString(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQString(const QString& text) { return text.toUtf8().toStdString(); }
