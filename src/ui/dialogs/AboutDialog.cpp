#include "ui/dialogs/AboutDialog.h"

#include "app/StringTable.h"
#include "ui/dialogs/TermOfUseDialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The href of the Terms of Use link. OnLicenseLink opens the Term of Use dialog only for this
// exact target, so the text and the check must stay equal.
const QString kTermsLink = QStringLiteral("terms");

// A black field with the about picture centred in it, unscaled.
class CAboutPicture : public QFrame {
public:
    // The picture is taken by value and moved in. The minimum size adds 40 by 20 pixels to the
    // picture's size, so a 270×130 picture asks for at least 310×150, leaving room around it for
    // the black field and the frame.
    CAboutPicture(QImage picture, QWidget* parent)
        : QFrame(parent), m_imgPicture(std::move(picture)) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setMinimumSize(m_imgPicture.size() + QSize(40, 20));
    }

protected:
    // The painter lives in its own block so that it has ended before QFrame::paintEvent opens its
    // own painter to draw the sunken frame on top of the black field.
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            const QRect field = contentsRect();
            painter.fillRect(field, Qt::black);
            if (!m_imgPicture.isNull()) {
                // Centring works by halving both sizes: in a 310×150 field a 270×130 picture
                // starts 20 across and 10 down from the field's corner. A field smaller than the
                // picture gives negative offsets, so the picture overflows it equally on both
                // sides.
                const int x = field.width() / 2 - m_imgPicture.width() / 2;
                const int y = field.height() / 2 - m_imgPicture.height() / 2;
                painter.drawImage(field.topLeft() + QPoint(x, y), m_imgPicture);
            }
        }
        QFrame::paintEvent(event);
    }

private:
    QImage m_imgPicture;
};

void DrawNote(QPainter& painter, QPointF head, qreal size, const QColor& colour) {
    painter.setPen(QPen(colour, size / 5));
    painter.drawLine(head + QPointF(size * 0.55, 0), head + QPointF(size * 0.55, -size * 2.2));
    painter.drawLine(head + QPointF(size * 0.55, -size * 2.2),
                     head + QPointF(size * 1.2, -size * 1.6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(head + QPointF(-size * 0.1, 0), size * 0.65, size * 0.45);
}

} // namespace

// The address behind the contact link; the constructor HTML-escapes it before putting it into the
// link's markup.
QString CAboutDialog::ContactAddress() {
    return QStringLiteral("corvalen@meltharon.example");
}

// The image is filled first so that no pixel is left undefined. Antialiasing smooths the tilted
// sheet and the triangle's slanted sides.
QImage CAboutDialog::MakeSidePicture() {
    QImage image(40, 135, QImage::Format_RGB32);
    image.fill(QColor(0xFF, 0xF8, 0xEC));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The green sheet, tilted behind the triangle.
    painter.save();
    // The translation and rotation apply only to the sheet; restore below returns the painter to
    // the image's own coordinates for the triangle.
    painter.translate(20, 52);
    painter.rotate(-8);
    painter.setPen(QPen(QColor(0x1E, 0x6B, 0x2E), 1));
    painter.setBrush(QColor(0x5C, 0xB8, 0x5C));
    // The rectangle sits around the moved origin at (20, 52): 28 wide, reaching 36 above it and 16
    // below it.
    painter.drawRect(QRectF(-14, -36, 28, 52));
    painter.setPen(QPen(QColor(0xD8, 0xF0, 0xD8), 1.5));
    for (int line = 0; line < 5; ++line) {
        painter.drawLine(QPointF(-9, -28 + line * 8), QPointF(9, -28 + line * 8));
    }
    painter.restore();
    // The orange triangle.
    QPainterPath triangle;
    triangle.moveTo(20, 62);
    triangle.lineTo(37, 126);
    triangle.lineTo(3, 126);
    triangle.closeSubpath();
    // The gradient spans the triangle's own height, 62 to 126, so its first colour meets the apex
    // and its last meets the base.
    QLinearGradient orange(0, 62, 0, 126);
    orange.setColorAt(0, QColor(0xFF, 0xB3, 0x47));
    orange.setColorAt(1, QColor(0xE8, 0x6A, 0x10));
    painter.setPen(QPen(QColor(0xA6, 0x46, 0x00), 1.2));
    painter.setBrush(orange);
    painter.drawPath(triangle);
    return image;
}

// No fill is needed first: the sky gradient's fillRect covers every pixel of the 270×130 image.
QImage CAboutDialog::MakeAboutPicture() {
    QImage image(270, 130, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 130);
    sky.setColorAt(0, QColor(0x10, 0x1E, 0x4A));
    sky.setColorAt(1, QColor(0x2E, 0x6F, 0xB8));
    painter.fillRect(image.rect(), sky);
    // A player with its screen and wheel.
    painter.setPen(QPen(QColor(0x20, 0x20, 0x28), 2));
    painter.setBrush(QColor(0xE8, 0xEC, 0xF2));
    painter.drawRoundedRect(QRectF(24, 18, 62, 96), 10, 10);
    painter.setBrush(QColor(0x8F, 0xD0, 0xF0));
    painter.drawRoundedRect(QRectF(32, 26, 46, 34), 3, 3);
    painter.setBrush(QColor(0xC4, 0xCA, 0xD4));
    painter.drawEllipse(QPointF(55, 88), 17, 17);
    painter.setBrush(QColor(0xE8, 0xEC, 0xF2));
    painter.drawEllipse(QPointF(55, 88), 6, 6);
    // Notes flying from a folder to the player.
    painter.setPen(QPen(QColor(0x8A, 0x5A, 0x00), 2));
    painter.setBrush(QColor(0xFF, 0xCC, 0x33));
    QPainterPath folder;
    folder.moveTo(190, 60);
    folder.lineTo(210, 60);
    folder.lineTo(216, 66);
    folder.lineTo(250, 66);
    folder.lineTo(250, 108);
    folder.lineTo(190, 108);
    folder.closeSubpath();
    painter.drawPath(folder);
    // The three notes shrink from size 9 to size 6 as they move left from the folder toward the
    // player.
    DrawNote(painter, QPointF(168, 52), 9, QColor(0xFF, 0xFF, 0xFF));
    DrawNote(painter, QPointF(136, 40), 7, QColor(0xFF, 0xD8, 0x70));
    DrawNote(painter, QPointF(108, 56), 6, QColor(0xB8, 0xF0, 0xB0));
    painter.setPen(QColor(0xFF, 0xFF, 0xFF));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(18);
    painter.setFont(font);
    // The name is left-aligned in a box from (100, 96) to the image's right edge, below the notes;
    // the white pen set just before overrides the no-pen state DrawNote left behind.
    painter.drawText(QRectF(100, 96, 170, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Corvalen"));
    return image;
}

// Every widget is parented to the dialog, so Qt deletes them all with it; each layout passed to
// addLayout is owned by the layout it joins.
CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QCoreApplication::translate("Corvalen", "About Corvalen"));

    auto* side = new QLabel(this);
    side->setPixmap(QPixmap::fromImage(MakeSidePicture()));
    side->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    side->setAlignment(Qt::AlignTop);

    // Plain text, so that no character in the loaded name is read as markup.
    auto* name = new QLabel(App::LoadString(App::IDR_MAINFRAME), this);
    name->setObjectName(QStringLiteral("aboutName"));
    name->setTextFormat(Qt::PlainText);
    QFont font = name->font();
    font.setBold(true);
    name->setFont(font);
    auto* version = new QLabel(
        QCoreApplication::translate("Corvalen", "Version %1").arg(QStringLiteral(CORVALEN_VERSION)),
        this);
    version->setObjectName(QStringLiteral("aboutVersion"));
    auto* copyright =
        new QLabel(QCoreApplication::translate(
                       "Corvalen", "Copyright \u00A9 2026 Meltharon. All rights reserved."),
                   this);
    copyright->setObjectName(QStringLiteral("aboutCopyright"));
    // %1 receives kTermsLink, so the link's href comes from the constant rather than from the
    // translated words.
    auto* license = new QLabel(
        QCoreApplication::translate(
            "Corvalen",
            "This program is free to use and to give away under the <a href=\"%1\">Terms of "
            "Use</a>.")
            .arg(kTermsLink),
        this);
    license->setObjectName(QStringLiteral("aboutLicense"));
    license->setWordWrap(true);
    license->setTextFormat(Qt::RichText);
    // Only link interaction is enabled. With openExternalLinks left off, activating a link emits
    // linkActivated instead of opening it, so OnLicenseLink decides what the terms link does.
    license->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(license, &QLabel::linkActivated, this, &CAboutDialog::OnLicenseLink);

    // The address is escaped before it goes into rich text, and %1 fills both the href after
    // mailto: and the visible text.
    auto* contact = new QLabel(
        QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(ContactAddress().toHtmlEscaped()), this);
    contact->setObjectName(QStringLiteral("aboutContact"));
    contact->setTextFormat(Qt::RichText);
    contact->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The desktop hands a mailto: address to the user's mail program.
    connect(contact, &QLabel::linkActivated, this,
            [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // OK is the default button so that Enter closes the dialog; only accepted is connected,
    // because the box holds no other button.
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(version);
    texts->addWidget(copyright);
    texts->addSpacing(6);
    texts->addWidget(license);
    texts->addStretch(1);
    // The side picture keeps its own width at the top, while the texts take the spare width with
    // stretch 1.
    auto* top = new QHBoxLayout;
    top->addWidget(side, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(texts, 1);
    // The stretch pushes the contact link to the left and OK to the right of the same row.
    auto* contactRow = new QHBoxLayout;
    contactRow->addWidget(contact);
    contactRow->addStretch(1);
    contactRow->addWidget(buttons);

    auto* picture = new CAboutPicture(MakeAboutPicture(), this);
    picture->setObjectName(QStringLiteral("aboutPicture"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(contactRow);
    layout->addWidget(picture);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Gives the word-wrapped terms label a floor of 280 pixels in the dialog's fixed size.
    license->setMinimumWidth(280);
    // Focus goes to OK after every widget exists, so the dialog opens with OK ready for Enter or
    // Space.
    ok->setFocus();
}

// Any link other than the terms target is ignored. The Term of Use dialog runs modally over this
// one and is destroyed when exec returns.
void CAboutDialog::OnLicenseLink(const QString& link) {
    if (link == kTermsLink) {
        CTermOfUseDialog dialog(this);
        dialog.exec();
    }
}
