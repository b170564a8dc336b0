#pragma once
// The layer's UTF-8 strings as Qt's and back.

#include <QString>
#include <string>

QString ToQString(const std::string& text);
std::string FromQString(const QString& text);
