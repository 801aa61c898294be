#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace lindrel {

// Windows Cyrillic, code page 1251, the encoding of the settings file.
QString fromCp1251(const QByteArray& bytes);
// Empty when the text holds a character that code page 1251 has not.
std::optional<QByteArray> toCp1251(const QString& text);

} // namespace lindrel
