#include "synclist/AssocData.h"

CFolderAssocData::CFolderAssocData(const QString& name)
    : CAssocData(kItemFolder), m_strName(name) {}

CAssocData* CFolderAssocData::Clone() const {
    auto* copy = new CFolderAssocData(*this);
    copy->m_nType = GetKind();
    return copy;
}

CFileAssocData::CFileAssocData() : CAssocData(kItemFile) {}

CAssocData* CFileAssocData::Clone() const {
    auto* copy = new CFileAssocData(*this);
    copy->m_nType = GetKind();
    return copy;
}

QString CFileAssocData::GetFullPath() const {
    return m_strFolder + u'/' + m_strName;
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
