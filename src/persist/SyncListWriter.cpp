#include "persist/SyncListXml.h"

#include "app/BusyState.h"
#include "persist/XmlEscape.h"
#include "platform/AtomicFile.h"

#include <QByteArray>
#include <QIODevice>

namespace {

// The document is written in pieces of about this size: few writes, and a bounded buffer for
// any number of rows.
constexpr qsizetype kFlushBytes = 256 * 1024;

// Appends `value` to `out` as the text of an attribute in double quotes: the markup characters
// as their entities, and tab, line feed and carriage return as character references, so that a
// reader's normalisation of attribute values gives them back unchanged.
void AppendAttributeText(QByteArray& out, const QByteArray& value) {
    qsizetype plain = 0; // start of the bytes not appended yet
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char* entity = nullptr;
        switch (value[i]) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = "&quot;";
            break;
        case '\t':
            entity = "&#9;";
            break;
        case '\n':
            entity = "&#10;";
            break;
        case '\r':
            entity = "&#13;";
            break;
        default:
            continue;
        }
        out.append(value.constData() + plain, i - plain);
        out.append(entity);
        plain = i + 1;
    }
    out.append(value.constData() + plain, value.size() - plain);
}

// Appends the Item element of `item` at `level` on its own line; false for an item of no
// known kind.
bool AppendItem(QByteArray& out, const CAssocData* item, int level) {
    QString data;
    const char* type = nullptr;
    if (const auto* folder = dynamic_cast<const CFolderAssocData*>(item)) {
        type = "folder";
        data = folder->m_strName;
    } else if (const auto* file = dynamic_cast<const CFileAssocData*>(item)) {
        type = "file";
        data = file->GetFullPath();
    } else {
        return false;
    }
    // Characters XML cannot carry are escaped and the row marked, so that the file always
    // reads back as it was.
    const bool escape = Persist::NeedsXmlEscape(data);
    out.append("\n\t<Item type=\"");
    out.append(type);
    out.append("\" indent=\"");
    out.append(QByteArray::number(level));
    out.append("\" data=\"");
    AppendAttributeText(out, (escape ? Persist::EscapeForXml(data) : data).toUtf8());
    out.append(escape ? "\" escaped=\"1\"/>" : "\"/>");
    return true;
}

// Writes all of `bytes` to `device` and empties it.
bool Flush(QIODevice& device, QByteArray& bytes) {
    const bool written = device.write(bytes) == bytes.size();
    bytes.clear();
    return written;
}

} // namespace

bool WriteSyncList(const CRowStore& store, QIODevice& device) {
    // The declaration names no encoding: UTF-8 is the default.
    QByteArray out = "<?xml version=\"1.0\"?>\n<SyncList version=\"1.0\">";
    out.reserve(kFlushBytes + 4096);
    const int count = store.GetRowCount();
    for (int row = 0; row < count; ++row) {
        App::StepProgress();
        if (!AppendItem(out, store.GetItem(row), store.GetRowIndent(row))) {
            return false;
        }
        if (out.size() >= kFlushBytes && !Flush(device, out)) {
            return false;
        }
    }
    out.append("\n</SyncList>\n");
    return Flush(device, out);
}

bool WriteSyncList(const CRowStore& store, const QString& path, QString* pstrError) {
    return Platform::WriteFileAtomically(
        path, [&store](QIODevice& device) { return WriteSyncList(store, device); }, pstrError);
}
