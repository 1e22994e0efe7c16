/*
 * Copies sync-list items, builds a file item's full path, and reads a folder's or file's name or a
 * file's missing flag from an item whose class is known only by its kind bits. Each cast is
 * guarded by a kind test first.
 */
#include "synclist/AssocData.h"

CFolderAssocData::CFolderAssocData(const QString& name)
    : CAssocData(kItemFolder), m_strName(name) {}

std::unique_ptr<CAssocData> CFolderAssocData::Clone() const {
    auto copy = std::make_unique<CFolderAssocData>(*this);
    // The copy constructor also copies the buffer mark; keeping only the kind bits drops it, e.g.
    // 0xF1 becomes 0x01.
    copy->m_nType = GetKind();
    return copy;
}

CFileAssocData::CFileAssocData() : CAssocData(kItemFile) {}

std::unique_ptr<CAssocData> CFileAssocData::Clone() const {
    auto copy = std::make_unique<CFileAssocData>(*this);
    copy->m_nType = GetKind();
    return copy;
}

QString CFileAssocData::GetFullPath() const {
    return m_strFolder + u'/' + m_strName;
}

bool IsMissingFile(const CAssocData* item) {
    // A null item, or any item that is not a file, answers false before any cast is made.
    return item && item->IsFile() && static_cast<const CFileAssocData*>(item)->m_bMissing;
}

QString ItemName(const CAssocData& item) {
    if (item.IsFolder()) {
        return static_cast<const CFolderAssocData&>(item).m_strName;
    }
    if (item.IsFile()) {
        return static_cast<const CFileAssocData&>(item).m_strName;
    }
    return QString();
}
