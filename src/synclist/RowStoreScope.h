#pragma once

#include "synclist/RowStore.h"

// Brackets an operation that changes many rows: observers hear OnAboutToReset when the first
// scope opens and OnReset when the last one closes, and nothing row by row in between.
class CRowStore::CResetScope {
public:
    explicit CResetScope(CRowStore& store);
    ~CResetScope();
    CResetScope(const CResetScope&) = delete;
    CResetScope& operator=(const CResetScope&) = delete;

private:
    CRowStore& m_store;
};
