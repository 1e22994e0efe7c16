// What an empty list shows in the view: how to put the first music into it.
#include "ui/fileview/FileView.h"

#include "app/CommandIds.h"
#include "app/Messages.h"
#include "app/StringTable.h"
#include "synclist/RowStore.h"
#include "ui/window/CommandTable.h"

#include <QPainter>

#include <algorithm>

namespace {

// The first shortcut of command `id`, as the menus write it; empty when it has none.
QString ShortcutText(unsigned id) {
    const Ui::tagCOMMAND* command = Ui::CCommandTable::Find(id);
    const QList<QKeySequence> keys =
        command ? Ui::CommandShortcuts(*command) : QList<QKeySequence>();
    return keys.isEmpty() ? QString() : keys.constFirst().toString(QKeySequence::NativeText);
}

} // namespace

QString CFileView::EmptyHintText() const {
    return App::FillArguments(App::LoadString(App::IDS_EMPTY_LIST_HINT),
                              {ShortcutText(App::ID_ADD_FOLDER), ShortcutText(App::ID_ADD_FILES)});
}

void CFileView::PaintEmptyHint(QPainter& painter) const {
    // In the middle of the rows' space, in the colour of a hint, wrapped to a readable width.
    constexpr int kMargin = 24;
    constexpr int kMaxWidth = 520;
    const QRect space = viewport()->rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const int width = std::min(space.width(), kMaxWidth);
    QRect box(0, 0, width, space.height());
    box.moveCenter(space.center());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, EmptyHintText());
}
