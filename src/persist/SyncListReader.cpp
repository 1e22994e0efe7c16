#include "persist/SyncListXml.h"

#include "app/BusyState.h"
#include "persist/XmlEscape.h"
#include "tags/MpegFile.h"

#include <QFile>
#include <QXmlStreamReader>

#include <limits>
#include <memory>

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Reads `text` as a decimal integer the lenient way: leading blanks, an optional sign, then
// digits up to the first other character; no digits reads 0. Large values stop at the int
// range. False for a negative value.
bool ParseIndent(QStringView text, int& level) {
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && IsBlank(text[i].unicode())) {
        ++i;
    }
    bool negative = false;
    if (i < size && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    constexpr int kMax = std::numeric_limits<int>::max();
    int value = 0;
    for (; i < size && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int digit = text[i].unicode() - u'0';
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    level = value;
    return !negative || value == 0;
}

// The item of one Item element, or null when the element is not a valid row or its file
// cannot be opened; a file row of the latter kind is added to `unreadable` when given.
std::unique_ptr<CAssocData> ReadItem(const QXmlStreamAttributes& attributes, int& level,
                                     QList<tagUNREADABLE_FILE>* unreadable) {
    if (!attributes.hasAttribute(u"type"_qs) || !attributes.hasAttribute(u"indent"_qs)) {
        return nullptr;
    }
    const QStringView type = attributes.value(u"type"_qs);
    const bool folder = type.compare(u"folder", Qt::CaseInsensitive) == 0;
    if (!folder && type.compare(u"file", Qt::CaseInsensitive) != 0) {
        return nullptr;
    }
    if (!ParseIndent(attributes.value(u"indent"_qs), level)) {
        return nullptr;
    }
    QString data = attributes.value(u"data"_qs).toString();
    if (attributes.value(u"escaped"_qs) == u"1") {
        QString plain;
        if (!Persist::UnescapeFromXml(data, plain)) {
            return nullptr;
        }
        data = plain;
    }
    if (data.isEmpty()) {
        return nullptr;
    }
    if (folder) {
        return std::make_unique<CFolderAssocData>(data);
    }
    // One open gives both the metadata and, when it fails, the reason.
    QString reason;
    const Tags::CMpegFile reader(data, &reason);
    auto file = std::make_unique<CFileAssocData>();
    if (!file->ReadFileInfo(reader)) {
        if (unreadable) {
            unreadable->append({data, reason});
        }
        return nullptr;
    }
    return file;
}

// Ends a read that refused the document: no rows, and `error` in the report.
bool Refuse(std::vector<CRowStore::tagROW>& rows, tagSYNCLIST_READ_REPORT* report,
            const QString& error) {
    rows.clear();
    if (report) {
        report->strError = error;
        report->arrUnreadableFiles.clear();
    }
    return false;
}

bool ParseSyncList(QIODevice& device, std::vector<CRowStore::tagROW>& rows,
                   tagSYNCLIST_READ_REPORT* report) {
    rows.clear();
    if (report) {
        *report = {};
    }
    QList<tagUNREADABLE_FILE>* unreadable = report ? &report->arrUnreadableFiles : nullptr;
    QXmlStreamReader reader(&device);
    // Depth of the element being read: 1 inside the root, 2 inside an Item, and so on. Elements
    // below the root's children are only counted, never kept, so deep nesting costs no more
    // than the reader's own tag stack.
    qint64 depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // The format has none; a document type declaration could change what is read.
            return Refuse(rows, report, u"it holds a document type declaration"_qs);
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 1) {
                if (reader.qualifiedName().compare(u"SyncList", Qt::CaseInsensitive) != 0) {
                    return Refuse(
                        rows, report,
                        u"its root element is <%1>, not <SyncList>"_qs.arg(reader.qualifiedName()));
                }
            } else if (depth == 2) {
                App::StepProgress();
                if (reader.qualifiedName().compare(u"Item", Qt::CaseInsensitive) == 0) {
                    int level = 0;
                    if (std::unique_ptr<CAssocData> item =
                            ReadItem(reader.attributes(), level, unreadable)) {
                        rows.push_back({std::move(item), level, 0, kImageOnDemand});
                    }
                }
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::EntityReference:
            if (depth == 1) {
                App::StepProgress();
            }
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        return Refuse(rows, report,
                      u"line %1, column %2: %3"_qs.arg(reader.lineNumber())
                          .arg(reader.columnNumber())
                          .arg(reader.errorString()));
    }
    return true;
}

} // namespace

bool ReadSyncList(CRowStore& store, QIODevice& device, tagSYNCLIST_READ_REPORT* report) {
    std::vector<CRowStore::tagROW> rows;
    if (!ParseSyncList(device, rows, report)) {
        return false;
    }
    store.ReplaceAllRows(std::move(rows));
    return true;
}

bool ReadSyncList(CRowStore& store, const QString& path, tagSYNCLIST_READ_REPORT* report) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (report) {
            *report = {file.errorString(), {}};
        }
        return false;
    }
    return ReadSyncList(store, file, report);
}
