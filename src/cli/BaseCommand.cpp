#include "cli/BaseCommand.h"

#include "app/BusyState.h"
#include "app/StringTable.h"
#include "persist/SyncListXml.h"
#include "persist/XmlEscape.h"
#include "synclist/RowStore.h"
#include "tags/FileEx.h"

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

namespace Cli {
namespace {

// Adds the row of one Item element to `unreadable` when it is a file row whose file cannot be
// opened, by the reader's rules for a file row.
void CheckFileRow(const QXmlStreamAttributes& attributes, QList<tagUNREADABLE_FILE>& unreadable) {
    if (attributes.value(u"type"_qs).compare(u"file", Qt::CaseInsensitive) != 0 ||
        !attributes.hasAttribute(u"indent"_qs)) {
        return;
    }
    QString data = attributes.value(u"data"_qs).toString();
    if (attributes.value(u"escaped"_qs) == u"1") {
        QString plain;
        if (!Persist::UnescapeFromXml(data, plain)) {
            return;
        }
        data = plain;
    }
    if (data.isEmpty()) {
        return;
    }
    Tags::CFileEx file;
    QString reason;
    if (!file.OpenFile(data, &reason)) {
        unreadable.append({data, reason});
    }
}

// A light pass over the document: why the reader refuses it (empty when it does not), and the
// file rows it leaves out because their file cannot be opened. The reader itself says nothing
// about either.
QString ScanDocument(QIODevice& device, QList<tagUNREADABLE_FILE>& unreadable) {
    QXmlStreamReader reader(&device);
    qint64 depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return u"it holds a document type declaration"_qs;
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 1 &&
                reader.qualifiedName().compare(u"SyncList", Qt::CaseInsensitive) != 0) {
                return u"its root element is <%1>, not <SyncList>"_qs.arg(reader.qualifiedName());
            }
            if (depth == 2 && reader.qualifiedName().compare(u"Item", Qt::CaseInsensitive) == 0) {
                CheckFileRow(reader.attributes(), unreadable);
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        return u"line %1, column %2: %3"_qs.arg(reader.lineNumber())
            .arg(reader.columnNumber())
            .arg(reader.errorString());
    }
    return QString();
}

} // namespace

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
    std::fflush(stream);
}

void PrintError(std::FILE* err, const QString& text) {
    PrintLine(err, u"corvalen-cli: "_qs + text);
}

App::EMessageAnswer CStreamMessageHost::OnShowMessage(unsigned nStringId, const QString& strText,
                                                      App::EMessageIcon,
                                                      App::EMessageButtons eButtons) {
    m_arrShown.append(nStringId);
    QString text = strText;
    while (text.endsWith(u'\n') || text.endsWith(u'\r')) {
        text.chop(1);
    }
    // Line breaks stay line breaks; every other control character is escaped.
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines) {
        PrintLine(m_pStream, PrintableText(line));
    }
    return App::DefaultAnswer(eButtons);
}

bool LoadListFile(const QString& path, CRowStore& store, std::FILE* err,
                  QList<tagUNREADABLE_FILE>& unreadable) {
    unreadable.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PrintError(err, path + u": "_qs + file.errorString());
        return false;
    }
    const QString problem = ScanDocument(file, unreadable);
    if (!problem.isEmpty() || !file.seek(0)) {
        unreadable.clear();
        PrintError(err, path + u": not a SyncList file: "_qs + PrintableText(problem));
        return false;
    }
    App::BeginBusy(false, App::IDS_LOADING, -1, true);
    const bool bRead = ReadSyncList(store, file);
    App::EndBusy();
    if (!bRead) {
        unreadable.clear();
        PrintError(err, path + u": not a SyncList file"_qs);
        return false;
    }
    return true;
}

void ReportLeftOut(std::FILE* err, const QString& listPath,
                   const QList<tagUNREADABLE_FILE>& unreadable) {
    for (const tagUNREADABLE_FILE& file : unreadable) {
        PrintError(err, listPath + u": left out the row of '"_qs + PrintableText(file.strPath) +
                            u"': "_qs + file.strReason);
    }
}

QString TreePath(const CRowStore& store, int row) {
    QStringList names;
    for (int folder = row; folder >= 0; folder = store.GetFolderRow(folder, true)) {
        const CAssocData* item = store.GetItem(folder);
        if (const auto* folderItem = dynamic_cast<const CFolderAssocData*>(item)) {
            names.prepend(folderItem->m_strName);
        } else if (const auto* fileItem = dynamic_cast<const CFileAssocData*>(item)) {
            names.prepend(fileItem->m_strName);
        }
    }
    return names.join(u'/');
}

} // namespace Cli
