#include "convert/RecodeFile.h"

#include "convert/CodePageGuess.h"
#include "convert/TextRecoder.h"
#include "fileio/SafeRewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace lindrel {
namespace {

constexpr qint64 kBlockSize = 1 << 20;

QString nativePath(const QString& name)
{
    return QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath());
}

RecodeOutcome failWith(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return RecodeOutcome::Failed;
}

QString openError(const QString& name, const QString& reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(nativePath(name), reason);
}

QString createError(const QString& name, const QString& reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(nativePath(name), reason);
}

QString rewriteError(const QString& name, const SafeRewrite& out)
{
    if (out.failure() == SafeRewrite::Failure::Create)
        return createError(name, out.errorString());
    return QStringLiteral("Stream write error");
}

} // namespace

RecodeOutcome RecodeFile(const QString& name, QString* error)
{
    QFile in(name);
    if (name.isEmpty() || !in.open(QIODevice::ReadOnly))
        return failWith(error, openError(name, in.errorString()));

    SafeRewrite out(name);
    if (!out.open())
        return failWith(error, rewriteError(name, out));

    const std::unique_ptr<char[]> inBuffer(new char[kBlockSize]);
    const std::unique_ptr<char[]> outBuffer(new char[TextRecoder::maxOutput(kBlockSize)]);
    TextRecoder recoder;
    CodePageGuess guess;
    // The file is taken as it was when it was opened.
    for (qint64 remaining = in.size(); remaining > 0;) {
        const qint64 got = in.read(inBuffer.get(), qMin(remaining, kBlockSize));
        if (got < 0)
            return failWith(error, QStringLiteral("Stream read error"));
        if (got == 0)
            break;
        remaining -= got;
        if (!guess.decided()) {
            guess.add(inBuffer.get(), static_cast<std::size_t>(got));
            if (guess.decided() && guess.isAlreadyCp1251())
                return RecodeOutcome::AlreadyCp1251; // the new version is thrown away unseen
        }
        const char* end = recoder.recode(inBuffer.get(), static_cast<std::size_t>(got), outBuffer.get());
        if (!out.write(outBuffer.get(), end - outBuffer.get()))
            return failWith(error, rewriteError(name, out));
    }
    in.close();
    if (guess.isAlreadyCp1251())
        return RecodeOutcome::AlreadyCp1251;

    const char* end = recoder.finish(outBuffer.get());
    if (!out.write(outBuffer.get(), end - outBuffer.get()) || !out.commit())
        return failWith(error, rewriteError(name, out));
    return RecodeOutcome::Recoded;
}

} // namespace lindrel
