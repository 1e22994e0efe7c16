/*
 * Turns a stale-file plan (tagSTALE_PLAN) and the outcome of removing those files
 * (tagSTALE_RESULT) into translated text for the user: the plan's lines, a summary appended to the
 * plan, the arguments of the removal question and the report after a sync. Each template goes
 * through App::Translate and is filled by App::FillArguments, with counts from App::FormatCount
 * and sizes from App::FormatFileSize. StaleRemovedText ends with StaleResultText, so both reports
 * end with the same counts and per-file lines.
 */
#include "sync/StaleReport.h"

#include "app/FileFormat.h"
#include "app/Messages.h"
#include "app/StringTable.h"
#include "sync/StaleFiles.h"

QStringList StaleFileLines(const tagSTALE_PLAN& stale) {
    QStringList arrLines;
    // When the plan does not remove stale files, nothing about them is listed, so the caller gets
    // an empty list rather than lines about files that stay.
    if (!stale.bRemove) {
        return arrLines;
    }
    // Both templates are translated once, before the loops, not once per file; in the removal line
    // %1 is the path and %2 the formatted size.
    const QString strRemove = App::Translate(QT_TRANSLATE_NOOP("Corvalen", "remove      %1 (%2)"));
    const QString strKeep = App::Translate(
        QT_TRANSLATE_NOOP("Corvalen", "keep        %1 (changed since it was synced)"));
    for (const tagMANIFEST_FILE& file : stale.arrStale) {
        arrLines.append(
            App::FillArguments(strRemove, {file.strPath, App::FormatFileSize(file.nSize)}));
    }
    // Changed files come after all the stale ones, so the plan reads as every removal first, then
    // every file that is kept.
    for (const QString& strPath : stale.arrChanged) {
        arrLines.append(App::FillArguments(strKeep, {strPath}));
    }
    return arrLines;
}

QString StaleSummary(const tagSTALE_PLAN& stale) {
    if (!stale.bRemove) {
        return {};
    }
    // The leading line break lets the caller append this straight to its own text. For example, 3
    // stale files of 2048 bytes give a line break, then the template filled with FormatCount(3)
    // and FormatFileSize(2048).
    QString strSummary =
        u'\n' +
        App::FillArguments(
            App::Translate(QT_TRANSLATE_NOOP("Corvalen", "Files to remove: %1 (%2)")),
            {App::FormatCount(stale.arrStale.size()), App::FormatFileSize(stale.nStaleBytes)});
    if (!stale.arrChanged.isEmpty()) {
        strSummary +=
            u'\n' + App::FillArguments(App::Translate(QT_TRANSLATE_NOOP(
                                           "Corvalen", "Changed since they were synced, kept: %1")),
                                       {App::FormatCount(stale.arrChanged.size())});
    }
    return strSummary;
}

QStringList StaleRemovalQuestionArgs(const tagSTALE_PLAN& stale) {
    // The count and size come straight from the plan, with no bRemove check, unlike StaleSummary.
    return {App::FormatCount(stale.arrStale.size()), App::FormatFileSize(stale.nStaleBytes)};
}

QString StaleResultText(const tagSTALE_RESULT& result) {
    QString strText = App::FillArguments(
        App::Translate(QT_TRANSLATE_NOOP(
            "Corvalen",
            "%1 file(s) no longer in the list removed, %2 freed, %3 folder(s) removed.")),
        {App::FormatCount(result.nRemoved), App::FormatFileSize(result.nBytesFreed),
         App::FormatCount(result.nFoldersRemoved)});
    const QString strChanged =
        App::Translate(QT_TRANSLATE_NOOP("Corvalen", "Kept, changed since it was synced: %1"));
    const QString strFailed = App::Translate(QT_TRANSLATE_NOOP("Corvalen", "Not removed: %1"));
    // Each kept path, then each failure, gets its own line after the counts line.
    for (const QString& strPath : result.arrChanged) {
        strText += u'\n' + App::FillArguments(strChanged, {strPath});
    }
    for (const QString& strFailure : result.arrFailed) {
        strText += u'\n' + App::FillArguments(strFailed, {strFailure});
    }
    return strText;
}

QString StaleRemovedText(const tagSTALE_RESULT& result) {
    const QString strRemoved = App::Translate(QT_TRANSLATE_NOOP("Corvalen", "Removed: %1"));
    QString strText;
    for (const QString& strPath : result.arrRemoved) {
        strText += App::FillArguments(strRemoved, {strPath}) + u'\n';
    }
    // Each removed path ends with a line break, so the counts line of StaleResultText follows the
    // last path directly.
    return strText + StaleResultText(result);
}
