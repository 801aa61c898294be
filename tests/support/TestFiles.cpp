#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

namespace lindrel::test {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

static QByteArray encode(const char* codec, const QString& text)
{
    QStringEncoder encoder(codec);
    if (!encoder.isValid())
        qFatal("no %s encoder", codec);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        qFatal("text not in %s", codec);
    return bytes;
}

QByteArray cp866(const QString& text)
{
    return encode("IBM866", text);
}

QByteArray cp1251(const QString& text)
{
    return encode("windows-1251", text);
}

QStringList strayFiles(const QString& folder, const QStringList& expected)
{
    QStringList stray;
    const auto entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries)
        if (!expected.contains(name))
            stray << name;
    return stray;
}

CurrentFolder::CurrentFolder(const QString& folder)
    : m_previous(QDir::currentPath())
{
    if (!QDir::setCurrent(folder))
        qFatal("cannot enter %s", qPrintable(folder));
}

CurrentFolder::~CurrentFolder()
{
    QDir::setCurrent(m_previous);
}

} // namespace lindrel::test
