// Reading and writing the column layout of the file view.
#include "ui/columns/ColumnLayout.h"

#include "app/SettingsKeys.h"
#include "app/SettingsSection.h"
#include "ui/columns/Columns.h"

#include <QHeaderView>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr qsizetype kRecordSize = 8;

const QString kColumnsOrderKey = QString::fromLatin1(App::Settings::kColumnsOrder);

} // namespace

namespace Ui {

QByteArray EncodeColumnsOrder(const std::vector<tagLAYOUT_RECORD>& records) {
    QByteArray bytes(static_cast<qsizetype>(records.size()) * kRecordSize, '\0');
    char* out = bytes.data();
    for (const tagLAYOUT_RECORD& record : records) {
        qToLittleEndian<qint32>(record.nIndex, out);
        qToLittleEndian<qint32>(record.nWidth, out + 4);
        out += kRecordSize;
    }
    return bytes;
}

bool DecodeColumnsOrder(const QByteArray& bytes, int columns,
                        std::vector<tagLAYOUT_RECORD>& records) {
    records.clear();
    const qsizetype count = bytes.size() / kRecordSize;
    // No record at all would leave the view without a single column.
    if (count == 0 || count > columns) {
        return false;
    }
    const char* in = bytes.constData();
    for (qsizetype k = 0; k < count; ++k, in += kRecordSize) {
        tagLAYOUT_RECORD record;
        record.nIndex = qFromLittleEndian<qint32>(in);
        record.nWidth = qFromLittleEndian<qint32>(in + 4);
        if (record.nIndex < 0 || record.nIndex >= columns) {
            records.clear();
            return false;
        }
        records.push_back(record);
    }
    return true;
}

} // namespace Ui

bool CColumnManager::LoadLayout() {
    DeleteAllViewColumns();
    for (tagCOLUMNDATA& entry : m_arrColumns) {
        entry.bShown = false;
    }
    const QVariant value = App::CSettingsSection().value(kColumnsOrderKey);
    // A value of another type was not written here and cannot be read as a layout.
    if (value.typeId() != QMetaType::QByteArray) {
        return false;
    }
    std::vector<Ui::tagLAYOUT_RECORD> records;
    if (!Ui::DecodeColumnsOrder(value.toByteArray(), GetColumnCount(), records)) {
        return false;
    }
    // The records are in display order, so each one goes right of those before it. A column
    // named twice is shown once, where it was first named.
    int position = 0;
    for (const Ui::tagLAYOUT_RECORD& record : records) {
        tagCOLUMNDATA& entry = m_arrColumns[static_cast<size_t>(record.nIndex)];
        if (entry.bShown) {
            continue;
        }
        entry.bShown = true;
        entry.nWidth = std::min(record.nWidth, Ui::kMaxLayoutWidth);
        InsertViewColumn(position++, record.nIndex);
    }
    return true;
}

std::vector<Ui::tagLAYOUT_RECORD> CColumnManager::ShownColumns() const {
    std::vector<Ui::tagLAYOUT_RECORD> records;
    for (int visual = 0; visual < m_pHeader->count(); ++visual) {
        const int section = m_pHeader->logicalIndex(visual);
        if (section < 0 || section >= GetColumnCount() || m_pHeader->isSectionHidden(section)) {
            continue;
        }
        records.push_back({section, m_pHeader->sectionSize(section)});
    }
    return records;
}

bool CColumnManager::SaveLayout() const {
    App::CSettingsSection settings;
    settings.setValue(kColumnsOrderKey, Ui::EncodeColumnsOrder(ShownColumns()));
    settings.sync();
    return settings.status() == QSettings::NoError;
}
