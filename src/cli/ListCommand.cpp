/*
 * Prints a list file as an indented tree. RunList loads the rows into a row store, formats each
 * one with FormatListRow, and writes the whole text to `out` in a single write.
 */
#include "cli/ListCommand.h"

#include "cli/BaseCommand.h"
#include "synclist/RowStore.h"

#include <algorithm>

namespace Cli {

QString FormatListRow(const CRowStore& store, int row, bool bPaths) {
    const int nLevel = store.GetRowIndent(row);
    // A row at level 3 gets six blanks. A row at level 100 gets 128 blanks (64 levels) and then
    // "(level 100) ".
    QString line(2 * std::min(nLevel, kMaxShownLevel), u' ');
    if (nLevel > kMaxShownLevel) {
        line += u"(level %1) "_qs.arg(nLevel);
    }
    const CAssocData* item = store.GetItem(row);
    // An item that is neither a folder nor a file adds nothing after its indent.
    if (const auto* folder = dynamic_cast<const CFolderAssocData*>(item)) {
        line += PrintableText(folder->m_strName) + u'/';
    } else if (const auto* file = dynamic_cast<const CFileAssocData*>(item)) {
        line += PrintableText(bPaths ? file->GetFullPath() : file->m_strName);
        if (file->m_bMissing) {
            line += QStringView(kMissingMark);
        }
    }
    return line;
}

int RunList(const QString& listPath, bool bPaths, std::FILE* out, std::FILE* err) {
    CRowStore store;
    QList<tagUNREADABLE_FILE> unreadable;
    if (!LoadListFile(listPath, store, err, unreadable)) {
        return kExitFailed;
    }
    QByteArray text;
    for (int row = 0; row < store.GetRowCount(); ++row) {
        text += FormatListRow(store, row, bPaths).toUtf8() + '\n';
    }
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), out);
    std::fflush(out);
    return kExitOk;
}

} // namespace Cli
