#include "ui/window/MenuStyle.h"

#include "ui/window/CommandTable.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace Ui {

namespace {

bool IsSeparator(const QStyleOptionMenuItem& item) {
    return item.menuItemType == QStyleOptionMenuItem::Separator;
}

// Items drawn here: those of popup menus. Sub-menu entries, scrollers and the like stay the
// style's, and so do the entries of a combo box's list, which some styles draw as menu items.
bool IsOwnItem(const QStyleOptionMenuItem* item, const QWidget* widget) {
    return item && qobject_cast<const QMenu*>(widget) &&
           (item->menuItemType == QStyleOptionMenuItem::Normal ||
            item->menuItemType == QStyleOptionMenuItem::DefaultItem || IsSeparator(*item));
}

QFont ItemFont(const QStyleOptionMenuItem& item) {
    QFont font = item.font;
    if (item.menuItemType == QStyleOptionMenuItem::DefaultItem) {
        font.setWeight(QFont::Bold);
    }
    return font;
}

// The action that the menu shows with `item`: the one under the item when the menu is laid
// out, else the first whose text the item shows.
const QAction* FindAction(const QStyleOptionMenuItem& item, const QWidget* widget) {
    const auto* menu = qobject_cast<const QMenu*>(widget);
    if (!menu) {
        return nullptr;
    }
    const QString strLabel = item.text.section(u'\t', 0, 0);
    if (item.rect.isValid()) {
        const QAction* action = menu->actionAt(item.rect.center());
        if (action && action->text().section(u'\t', 0, 0) == strLabel) {
            return action;
        }
    }
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator() && action->text().section(u'\t', 0, 0) == strLabel) {
            return action;
        }
    }
    return nullptr;
}

// A check mark, or a bullet for an item of a group of which only one can be checked, in the
// 16 by 16 square at `box`.
void DrawCheckGlyph(QPainter* painter, const QRect& box, bool bBullet, const QColor& colour) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (bBullet) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour);
        painter->drawEllipse(QRectF(box).center(), 3.0, 3.0);
    } else {
        QPen pen(colour, 2.0);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->setPen(pen);
        QPainterPath path;
        path.moveTo(box.left() + 4, box.top() + 8);
        path.lineTo(box.left() + 7, box.top() + 11);
        path.lineTo(box.left() + 12, box.top() + 5);
        painter->drawPath(path);
    }
    painter->restore();
}

} // namespace

QImage MakeGrayBitmap(const QImage& image) {
    if (image.isNull()) {
        return {};
    }
    QImage gray = image.convertToFormat(QImage::Format_ARGB32);
    if (gray.isNull()) {
        return {};
    }
    for (int y = 0; y < gray.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(gray.scanLine(y));
        for (int x = 0; x < gray.width(); ++x) {
            const QRgb pixel = line[x];
            const int v =
                static_cast<int>(qGreen(pixel) * 0.59 + qRed(pixel) * 0.30 + qBlue(pixel) * 0.11);
            line[x] = qRgba(v, v, v, qAlpha(pixel));
        }
    }
    return gray;
}

CMenuStyle::CMenuStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

unsigned CMenuStyle::CommandIdOf(const QAction* action) {
    if (!action) {
        return 0;
    }
    bool bNumber = false;
    const unsigned nId = action->data().toUInt(&bNumber);
    return bNumber ? nId : 0;
}

int CMenuStyle::MenuImageIndex(unsigned nCommandId) {
    const tagCOMMAND* command = CCommandTable::Find(nCommandId);
    return command && command->eIcon ? command->nMenuImage : -1;
}

int CMenuStyle::MeasuredCount() const {
    return static_cast<int>(m_mapSizeById.size()) + static_cast<int>(m_mapSizeByText.size()) +
           (m_bSeparatorMeasured ? 1 : 0);
}

QSize CMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type == CT_MenuItem && IsOwnItem(item, widget)) {
        // A Qt menu widens every item by its widest accelerator text; the measured width
        // already holds this item's own, so that part is left to the menu.
        QSize sizeItem = MeasureItem(*item, widget);
        const qsizetype nTab = item->text.indexOf(u'\t');
        if (nTab >= 0) {
            sizeItem.rwidth() -=
                QFontMetrics(item->font).horizontalAdvance(item->text.mid(nTab + 1));
        }
        return sizeItem;
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QSize CMenuStyle::MeasureItem(const QStyleOptionMenuItem& item, const QWidget* widget) const {
    if (IsSeparator(item)) {
        m_bSeparatorMeasured = true;
        // One pixel wide: the menu leaves out items of an empty size.
        return QSize(1, kSeparatorHeight);
    }
    const unsigned nId = CommandIdOf(FindAction(item, widget));
    if (nId != 0) {
        if (const auto found = m_mapSizeById.find(nId); found != m_mapSizeById.end()) {
            return found->second;
        }
    } else if (const auto found = m_mapSizeByText.constFind(item.text);
               found != m_mapSizeByText.cend()) {
        return *found;
    }
    // The whole text on one line, the tab expanded to the next tab stop of eight average
    // characters, in the menu's font (a default item is drawn bold, but measured plain).
    const QFontMetrics metrics(item.font);
    const qsizetype nTab = item.text.indexOf(u'\t');
    const QString strLabel = nTab < 0 ? item.text : item.text.left(nTab);
    int nWidth =
        metrics.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, strLabel).width();
    if (nTab >= 0) {
        const int nTabStop = std::max(1, 8 * metrics.averageCharWidth());
        nWidth =
            (nWidth / nTabStop + 1) * nTabStop + metrics.horizontalAdvance(item.text.mid(nTab + 1));
    }
    const QSize sizeItem(nWidth + kExtraWidth, metrics.height() + kExtraHeight);
    if (nId != 0) {
        m_mapSizeById.emplace(nId, sizeItem);
    } else {
        m_mapSizeByText.insert(item.text, sizeItem);
    }
    return sizeItem;
}

const CMenuStyle::tagMENU_IMAGES* CMenuStyle::ImagesOf(unsigned nCommandId) const {
    if (MenuImageIndex(nCommandId) < 0) {
        return nullptr;
    }
    auto found = m_mapImages.find(nCommandId);
    if (found == m_mapImages.end()) {
        tagMENU_IMAGES images;
        const QIcon icon = LoadIcon(*CCommandTable::Find(nCommandId)->eIcon);
        if (!icon.isNull()) {
            const QImage normal = icon.pixmap(QSize(kIconSize, kIconSize), 1.0)
                                      .toImage()
                                      .convertToFormat(QImage::Format_ARGB32);
            images.pixNormal = QPixmap::fromImage(normal);
            images.pixDisabled = QPixmap::fromImage(MakeGrayBitmap(normal));
        }
        found = m_mapImages.emplace(nCommandId, images).first;
    }
    return &found->second;
}

void CMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && IsOwnItem(item, widget)) {
        DrawItem(*item, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void CMenuStyle::DrawItem(const QStyleOptionMenuItem& item, QPainter* painter,
                          const QWidget* widget) const {
    const QRect& rcItem = item.rect;
    const int nLeft = rcItem.left();
    const int nTop = rcItem.top();
    const int nRight = rcItem.right() + 1;
    const int nBottom = rcItem.bottom() + 1;
    const QPalette& palette = item.palette;
    const bool bSelected = (item.state & State_Selected) != 0;
    const bool bEnabled = (item.state & State_Enabled) != 0;

    painter->save();
    if (IsSeparator(item)) {
        // A sunken line across the item, in its middle.
        painter->fillRect(rcItem, palette.window());
        const int nLine = nTop + (nBottom - nTop - 1) / 2;
        painter->setPen(palette.color(QPalette::Dark));
        painter->drawLine(nLeft + 1, nLine, nRight - 2, nLine);
        painter->setPen(palette.color(QPalette::Light));
        painter->drawLine(nLeft + 1, nLine + 1, nRight - 2, nLine + 1);
        painter->restore();
        return;
    }
    painter->fillRect(rcItem, bSelected ? palette.highlight() : palette.window());

    // The icon or the check mark, centred in the check area.
    const QRect rcBox(nLeft + (kCheckWidth - kIconSize) / 2,
                      nTop + (nBottom - kIconSize - nTop) / 2, kIconSize, kIconSize);
    const QColor textColour = palette.color(bEnabled ? QPalette::Active : QPalette::Disabled,
                                            bSelected ? QPalette::HighlightedText : QPalette::Text);
    if (item.checkType != QStyleOptionMenuItem::NotCheckable && item.checked) {
        DrawCheckGlyph(painter, rcBox, item.checkType == QStyleOptionMenuItem::Exclusive,
                       textColour);
    } else if (const tagMENU_IMAGES* images = ImagesOf(CommandIdOf(FindAction(item, widget)))) {
        painter->drawPixmap(rcBox.topLeft(), bEnabled ? images->pixNormal : images->pixDisabled);
    }

    const QRect rcText(nLeft + kGutterRight + kTextIndent, nTop,
                       nRight - kTextRightMargin - (nLeft + kGutterRight + kTextIndent),
                       nBottom - nTop);
    const qsizetype nTab = item.text.indexOf(u'\t');
    const QString strLabel = nTab < 0 ? item.text : item.text.left(nTab);
    const QString strAccel = nTab < 0 ? QString() : item.text.mid(nTab + 1);
    const int nMnemonic = proxy()->styleHint(SH_UnderlineShortcut, &item, widget)
                              ? Qt::TextShowMnemonic
                              : Qt::TextHideMnemonic;
    const int nFlags = Qt::AlignVCenter | Qt::TextSingleLine | nMnemonic;
    painter->setFont(ItemFont(item));
    const auto drawTexts = [&](const QRect& rc, const QColor& colour) {
        painter->setPen(colour);
        painter->drawText(rc, nFlags | Qt::AlignLeft, strLabel);
        if (!strAccel.isEmpty()) {
            painter->drawText(rc, nFlags | Qt::AlignRight, strAccel);
        }
    };
    if (bEnabled) {
        drawTexts(rcText, textColour);
    } else {
        // A disabled item is engraved: a light copy one pixel right and down under the shadow
        // colour, unless the item is selected.
        if (!bSelected) {
            drawTexts(rcText.translated(1, 1), palette.color(QPalette::Light));
        }
        drawTexts(rcText, palette.color(QPalette::Dark));
    }
    painter->restore();
}

void InstallMenuStyle() {
    if (qobject_cast<CMenuStyle*>(QApplication::style())) {
        return;
    }
    QApplication::setStyle(new CMenuStyle);
}

} // namespace Ui
