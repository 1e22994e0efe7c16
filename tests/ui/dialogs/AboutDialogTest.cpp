// The About dialog's texts, pictures and links, and the Term of Use dialog it opens.
#include "ui/dialogs/AboutDialog.h"

#include "ui/dialogs/TermOfUseDialog.h"

#include "QtPrinters.h"
#include "UrlCatcher.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Every label's text is searched for each of these words, so a template word left unfilled in any
// label fails the test.
const char* const kPlaceholders[] = {"APP_TITLE", "APP_VERSION", "COPYRIGHT", "LICENSE", "EMAIL"};

} // namespace

TEST(AboutDialogTest, TextsAndPicturesWithoutPlaceholders) {
    // The dialog is built twice in turn, so the texts and the focus must come out the same on a
    // second opening.
    for (int opening = 0; opening < 2; ++opening) {
        CAboutDialog dialog;
        EXPECT_EQ(dialog.windowTitle(), u"About Corvalen"_qs);
        EXPECT_EQ(dialog.findChild<QLabel*>(u"aboutName"_qs)->text(), u"Corvalen"_qs);
        EXPECT_EQ(dialog.findChild<QLabel*>(u"aboutVersion"_qs)->text(),
                  u"Version "_qs + QStringLiteral(CORVALEN_VERSION));
        EXPECT_EQ(dialog.findChild<QLabel*>(u"aboutCopyright"_qs)->text(),
                  u"Copyright \u00A9 2026 Meltharon. All rights reserved."_qs);
        EXPECT_TRUE(dialog.findChild<QLabel*>(u"aboutLicense"_qs)
                        ->text()
                        .contains(u">Terms of Use</a>"_qs));
        EXPECT_TRUE(dialog.findChild<QLabel*>(u"aboutContact"_qs)
                        ->text()
                        .contains(CAboutDialog::ContactAddress()));
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            for (const char* placeholder : kPlaceholders) {
                EXPECT_FALSE(label->text().contains(QLatin1String(placeholder)))
                    << label->text().toStdString();
            }
        }
        // Focus is checked only after show(). The first push button found must hold it.
        dialog.show();
        EXPECT_EQ(dialog.focusWidget(), static_cast<QWidget*>(dialog.findChild<QPushButton*>()));
    }
    // The pictures come from static functions, so they are checked once, outside the loop.
    const QImage side = CAboutDialog::MakeSidePicture();
    EXPECT_EQ(side.size(), QSize(40, 135));
    EXPECT_EQ(CAboutDialog::MakeAboutPicture().size(), QSize(270, 130));
    // Orange near the bottom of the triangle.
    const QColor orange = side.pixelColor(20, 120);
    EXPECT_GT(orange.red(), 200);
    EXPECT_LT(orange.blue(), 80);
}

TEST(AboutDialogTest, ContactLinkOpensAMailtoUrl) {
    // The catcher is set for the mailto scheme; exactly one URL must reach its list.
    CUrlCatcher mail(u"mailto"_qs);
    CAboutDialog dialog;
    emit dialog.findChild<QLabel*>(u"aboutContact"_qs)
        ->linkActivated(u"mailto:"_qs + CAboutDialog::ContactAddress());
    ASSERT_EQ(mail.m_arrUrls.size(), 1);
    EXPECT_EQ(mail.m_arrUrls[0], QUrl(u"mailto:"_qs + CAboutDialog::ContactAddress()));
}

TEST(AboutDialogTest, TermOfUseLinkOpensTheReadOnlyNotice) {
    CAboutDialog dialog;
    dialog.show();
    QString title;
    bool readOnly = false;
    bool okHasFocus = false;
    bool selected = true;
    bool scrolls = false;
    bool clickFocuses = false;
    // The notice opens modally inside the link emission, so its checks run from a zero timer in
    // that dialog's loop. Results go into locals, checked after it closes. The click must move
    // focus to the notice.
    QTimer::singleShot(0, [&] {
        auto* terms = qobject_cast<CTermOfUseDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(terms, nullptr);
        title = terms->windowTitle();
        readOnly = terms->Notice()->isReadOnly();
        okHasFocus = terms->focusWidget() == terms->findChild<QPushButton*>();
        selected = terms->Notice()->textCursor().hasSelection();
        scrolls = terms->Notice()->verticalScrollBar()->isVisible();
        QTest::mouseClick(terms->Notice()->viewport(), Qt::LeftButton);
        clickFocuses = terms->focusWidget() == terms->Notice();
        terms->accept();
    });
    // The emission returns only after the timer's lambda has accepted the notice.
    emit dialog.findChild<QLabel*>(u"aboutLicense"_qs)->linkActivated(u"terms"_qs);
    EXPECT_EQ(title, u"Terms of Use"_qs);
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(okHasFocus);
    EXPECT_FALSE(selected);
    EXPECT_TRUE(scrolls);
    EXPECT_TRUE(clickFocuses);
    // Closing the notice leaves the About dialog open.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(CTermOfUseDialog::NoticeText().isEmpty());
}
