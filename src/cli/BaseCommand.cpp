/*
 * Helpers shared by the command-line list commands: escaping text for a terminal, writing UTF-8
 * lines and error lines, printing the program's messages, loading a SyncList file and naming a row
 * by its folder path. LoadListFile fills the list of unreadable rows that ReportMissingFiles then
 * prints.
 */
#include "cli/BaseCommand.h"

#include "app/BusyState.h"
#include "app/StringTable.h"
#include "synclist/RowStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

namespace Cli {

QString PrintableText(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x20 || c == 0x7F) {
            result += u"\\x"_qs + QString::number(c, 16).rightJustified(2, u'0').toUpper();
        } else if (c >= 0x80 && c <= 0x9F) {
            result += u"\\u"_qs + QString::number(c, 16).rightJustified(4, u'0').toUpper();
        } else {
            result += ch;
        }
    }
    return result;
}

void PrintLine(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    // Flushed at once, so each line appears even when the stream is buffered.
    std::fflush(stream);
}

void PrintError(std::FILE* err, const QString& text) {
    PrintLine(err, u"corvalen-cli: "_qs + text);
}

App::EMessageAnswer CStreamMessageHost::OnShowMessage(unsigned, const QString& strText,
                                                      App::EMessageIcon,
                                                      App::EMessageButtons eButtons) {
    QString text = strText;
    // Dropped so that splitting leaves no empty last line to print.
    while (text.endsWith(u'\n') || text.endsWith(u'\r')) {
        text.chop(1);
    }
    // Line breaks stay line breaks; every other control character is escaped.
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines) {
        PrintLine(m_pStream, PrintableText(line));
    }
    // Nobody can answer on a stream, so the buttons' default answer is returned.
    return App::DefaultAnswer(eButtons);
}

bool LoadListFile(const QString& path, CRowStore& store, std::FILE* err,
                  QList<tagUNREADABLE_FILE>& unreadable, EFileDetails eDetails) {
    unreadable.clear();
    QFile file;
    QString error;
    if (!OpenSyncListFile(path, file, error)) {
        PrintError(err, path + u": "_qs + error);
        return false;
    }
    tagSYNCLIST_READ_REPORT report;
    // The busy state covers only the reading and ends before any error is printed.
    App::CBusyScope busy(false, App::IDS_LOADING, -1, true);
    const bool bRead = ReadSyncList(store, file, &report, eDetails);
    busy.End();
    if (!bRead) {
        PrintError(err, QCoreApplication::translate("Corvalen", "%1: not a SyncList file: %2")
                            .arg(path, PrintableText(report.strError)));
        return false;
    }
    // Filled only on success; after a failure it stays cleared.
    unreadable = std::move(report.arrUnreadableFiles);
    return true;
}

void ReportMissingFiles(std::FILE* err, const QString& listPath,
                        const QList<tagUNREADABLE_FILE>& unreadable, EMissingRows eWhat) {
    const QString strWhat =
        eWhat == EMissingRows::Kept
            ? QCoreApplication::translate("Corvalen", "%1: kept the row of missing file '%2': %3")
            : QCoreApplication::translate("Corvalen",
                                          "%1: left missing file '%2' out of the playlist: %3");
    for (const tagUNREADABLE_FILE& file : unreadable) {
        PrintError(err, strWhat.arg(listPath, PrintableText(file.strPath), file.strReason));
    }
}

QString TreePath(const CRowStore& store, int row) {
    QStringList names;
    // Climbs through each parent folder until a negative row comes back, prepending names, so a
    // file in B inside A gives "A/B/file".
    for (int folder = row; folder >= 0; folder = store.GetFolderRow(folder, true)) {
        names.prepend(ItemName(*store.GetItem(folder)));
    }
    return names.join(u'/');
}

} // namespace Cli
