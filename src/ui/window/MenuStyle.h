#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QProxyStyle>
#include <QSize>
#include <QString>

#include <map>

class QAction;
class QMenu;
class QStyleOptionMenuItem;

namespace Ui {

// The grey copy of an image: every pixel's blue, green and red become
// v = G * 0.59 + R * 0.30 + B * 0.11 (cut toward zero); alpha stays. The copy is 32 bits per
// pixel with alpha, not premultiplied; a null image for a null image.
QImage MakeGrayBitmap(const QImage& image);

// The look of every popup menu: the icon of a command of the menu image table beside its text
// (grey for a disabled command, the check mark instead of it for a checked item), the command
// text left and its accelerator right-aligned, and 6-pixel separators; everything else is the
// current Qt style's. An item's size is measured the first time its command id is seen and
// kept for every menu that holds the command.
class CMenuStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Geometry of an item, relative to its rectangle: the check area holds the 16 by 16 icon,
    // the gutter follows it, and the text starts 4 pixels into the text area and ends 17
    // pixels before the item's right edge.
    static constexpr int kIconSize = 16;
    static constexpr int kCheckWidth = 22;
    static constexpr int kGutterRight = 28;
    static constexpr int kTextIndent = 4;
    static constexpr int kTextRightMargin = 17;
    static constexpr int kSeparatorHeight = 6;
    // Added to the measured text: 41 pixels for the check area, the gutter and the margins,
    // and the 14 pixels that a Windows menu adds to every item it lets the program draw for
    // the room of its check mark. A Qt menu adds nothing, so the 14 are part of the measured
    // size here; without them the text rectangle would cut the end off the longest item.
    static constexpr int kExtraWidth = 41 + 14;
    static constexpr int kExtraHeight = 6;

    // A proxy of a fresh copy of the application's current style.
    CMenuStyle();

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

    // The command id that a menu's action stands for: the action's data when that is a
    // number, else 0.
    static unsigned CommandIdOf(const QAction* action);
    // The row of the menu image table for `nCommandId` (tagCOMMAND::nMenuImage), or -1.
    static int MenuImageIndex(unsigned nCommandId);
    // How many item sizes have been measured so far (one per command id, one for separators).
    int MeasuredCount() const;

private:
    struct tagMENU_IMAGES {
        QPixmap pixNormal;
        QPixmap pixDisabled;
    };

    QSize MeasureItem(const QStyleOptionMenuItem& item, const QWidget* widget) const;
    // The images of a command with a menu image; null for any other.
    const tagMENU_IMAGES* ImagesOf(unsigned nCommandId) const;
    void DrawItem(const QStyleOptionMenuItem& item, QPainter* painter, const QWidget* widget) const;

    // Sizes by command id; items without one are kept by their text.
    mutable std::map<unsigned, QSize> m_mapSizeById;
    mutable QHash<QString, QSize> m_mapSizeByText;
    mutable bool m_bSeparatorMeasured = false;
    mutable std::map<unsigned, tagMENU_IMAGES> m_mapImages;
};

// Makes CMenuStyle the application's style, over the style in use; nothing when it already is.
void InstallMenuStyle();

} // namespace Ui
