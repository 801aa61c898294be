/*
 * Turns the finished reports of the recoding and one-click jobs into one message with an error
 * flag. Each builder picks its headline from the failure state and then appends paragraphs from
 * shared helpers, which add nothing for an empty list. Nothing is kept between calls, so the text
 * depends on the report alone.
 */
#include "app/JobMessages.h"

#include <QFileInfo>
#include <QSet>

namespace lindrel {
namespace {

// Keeps just the last path component. An empty list would give a lone ".", which is why the
// callers test for emptiness first.
QString listOf(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();
    return names.join(QStringLiteral(", ")) + u'.';
}

// The paragraphs that say what became of the files that were not plain 866 text.
QString verdictParagraphs(const RecodeReport& report)
{
    QString text;
    const auto paragraph = [&text](const QString& lead, const QStringList& paths) {
        if (!paths.isEmpty())
            text += QStringLiteral("\n\n") + lead + listOf(paths);
    };
    paragraph(QStringLiteral("Эти файлы были в кодировке UTF-8 и перекодированы в Win(1251): "),
              report.namesFrom(TextKind::Utf8));
    paragraph(QStringLiteral("Эти файлы были в кодировке KOI8-R и перекодированы в Win(1251): "),
              report.namesFrom(TextKind::Koi8r));
    paragraph(QStringLiteral("Эти файлы уже были в кодировке Win(1251) и оставлены без изменений: "),
              report.namesWith(RecodeOutcome::AlreadyCp1251));
    return text;
}

// After a stop: what was done before it and what was not reached.
QString stopParagraphs(const RecodeReport& report)
{
    QString text;
    QStringList done = report.namesWith(RecodeOutcome::Recoded);
    done += report.namesWith(RecodeOutcome::AlreadyCp1251);
    if (!done.isEmpty())
        text += QStringLiteral("\n\nДо остановки обработаны: ") + listOf(done);
    if (!report.notReached.isEmpty())
        text += QStringLiteral("\n\nНе обработаны: ") + listOf(report.notReached);
    return text;
}

QString firstError(const RecodeReport& report)
{
    // value(0) falls back to a default-built error when the list is empty, where indexing would be
    // out of range.
    return report.errors().value(0).message();
}

} // namespace

JobMessage listConversionMessage(const RecodeReport& report)
{
    if (report.failed())
        return {true, firstError(report) + stopParagraphs(report)};
    return {false, QStringLiteral("Операция выполнена!") + verdictParagraphs(report)};
}

JobMessage chosenFileMessage(const FileOutcome& outcome)
{
    switch (outcome.verdict) {
    case RecodeOutcome::Recoded:
        if (outcome.source == TextKind::Utf8)
            return {false, QStringLiteral("Избранный файл был в кодировке UTF-8 и отконвертирован успешно")};
        if (outcome.source == TextKind::Koi8r)
            return {false, QStringLiteral("Избранный файл был в кодировке KOI8-R и отконвертирован успешно")};
        // A source other than UTF-8 or KOI8-R is not named.
        return {false, QStringLiteral("Избранный файл отконвертирован успешно")};
    case RecodeOutcome::AlreadyCp1251:
        return {false, QStringLiteral("Избранный файл уже в кодировке Win(1251) - он оставлен без изменений")};
    case RecodeOutcome::Failed:
        break;
    }
    return {true, outcome.error.message()};
}

JobMessage droppedFilesMessage(const RecodeReport& report)
{
    // One file that did not fail gets the single-file wording. One failed file goes on to the
    // summary, which then reads "0 из 1" followed by its reason.
    if (report.outcomes.size() == 1 && !report.failed())
        return chosenFileMessage(report.outcomes.first());
    // Files already in 1251 count in the total but not here: one recoded, one already 1251 and one
    // failed give "1 из 3".
    const qsizetype recoded = report.namesWith(RecodeOutcome::Recoded).size();
    const QString text = QStringLiteral("Отконвертировано файлов: %1 из %2.")
                             .arg(recoded)
                             .arg(report.outcomes.size())
                         + verdictParagraphs(report);
    if (!report.failed())
        return {false, text};
    QStringList failures;
    for (const FileError& error : report.errors())
        failures << error.message();
    return {true, text + QStringLiteral("\n\nНе удалось отконвертировать:\n") + failures.join(u'\n')};
}

JobMessage oneClickMessage(const OneClickReport& report)
{
    // An extraction error ends the matter: the recoding part of the report is not looked at.
    if (!report.extractionError.isEmpty())
        return {true, report.extractionError};
    // The recoding names files as its list has them, the extraction by path, so both sides are
    // reduced to a case-folded file name before they are compared: "A.TXT" in the list matches an
    // extracted "folder/a.txt".
    if (report.recoding.failed()) {
        // The files the archive brought that are still as it brought them.
        QSet<QString> untouched;
        for (const QString& name : report.recoding.notReached)
            untouched.insert(QFileInfo(name).fileName().toCaseFolded());
        // A file that was reached but failed counts as untouched too, next to those never reached.
        for (const FileOutcome& outcome : report.recoding.outcomes)
            if (outcome.verdict == RecodeOutcome::Failed)
                untouched.insert(QFileInfo(outcome.name).fileName().toCaseFolded());
        QStringList extractedNotRecoded;
        for (const QString& path : report.extracted)
            if (untouched.contains(QFileInfo(path).fileName().toCaseFolded()))
                extractedNotRecoded << path;
        QString text = firstError(report.recoding);
        if (!extractedNotRecoded.isEmpty())
            text += QStringLiteral("\n\nИзвлечены из архива, но не перекодированы: ") + listOf(extractedNotRecoded);
        return {true, text};
    }
    return {false, QStringLiteral("Операция извлечения и перекодировки завершена успешно!")
                       + verdictParagraphs(report.recoding)};
}

} // namespace lindrel
