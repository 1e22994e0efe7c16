#include "persist/SyncListXml.h"

#include "app/BusyState.h"
#include "persist/XmlEscape.h"
#include "platform/AtomicFile.h"

#include <QXmlStreamWriter>

namespace {

// The `type` and `data` values of a row's item; false for an item of no known kind.
bool ItemValues(const CAssocData* item, QString& type, QString& data) {
    if (const auto* folder = dynamic_cast<const CFolderAssocData*>(item)) {
        type = u"folder"_qs;
        data = folder->m_strName;
        return true;
    }
    if (const auto* file = dynamic_cast<const CFileAssocData*>(item)) {
        type = u"file"_qs;
        data = file->GetFullPath();
        return true;
    }
    return false;
}

} // namespace

bool WriteSyncList(const CRowStore& store, QIODevice& device) {
    QXmlStreamWriter writer(&device);
    // The declaration names no encoding (UTF-8 is the default), which writeStartDocument()
    // would always add.
    writer.writeProcessingInstruction(u"xml"_qs, u"version=\"1.0\""_qs);
    writer.writeCharacters(u"\n"_qs);
    writer.writeStartElement(u"SyncList"_qs);
    writer.writeAttribute(u"version"_qs, u"1.0"_qs);

    QString type;
    QString data;
    const int count = store.GetRowCount();
    for (int row = 0; row < count; ++row) {
        App::StepProgress();
        if (!ItemValues(store.GetItem(row), type, data)) {
            return false;
        }
        // The writer drops characters XML cannot carry and stops writing; such a value is
        // escaped and the row marked, so the file always reads back as it was.
        const bool escape = Persist::NeedsXmlEscape(data);
        writer.writeCharacters(u"\n\t"_qs);
        writer.writeEmptyElement(u"Item"_qs);
        writer.writeAttribute(u"type"_qs, type);
        writer.writeAttribute(u"indent"_qs, QString::number(store.GetRowIndent(row)));
        writer.writeAttribute(u"data"_qs, escape ? Persist::EscapeForXml(data) : data);
        if (escape) {
            writer.writeAttribute(u"escaped"_qs, u"1"_qs);
        }
        if (writer.hasError()) {
            return false;
        }
    }
    writer.writeCharacters(u"\n"_qs);
    writer.writeEndElement();
    writer.writeEndDocument();
    return !writer.hasError();
}

bool WriteSyncList(const CRowStore& store, const QString& path, QString* pstrError) {
    return Platform::WriteFileAtomically(
        path, [&store](QIODevice& device) { return WriteSyncList(store, device); }, pstrError);
}
