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
