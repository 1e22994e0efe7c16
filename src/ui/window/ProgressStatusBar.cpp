/*
 * A status bar with a stretching message label and two optional permanent panes: a progress pane
 * holding a QProgressBar at its right with text to its left, and a pane showing the cancel prompt.
 * SetIndicators chooses which panes are visible from an id list that must start with ID_SEPARATOR.
 * ShowProgress starts or ends an operation, and SetProgress and StepProgress then drive it.
 * Repaints go through a shared timer that allows one forced repaint per 50 ms. Layout and painting
 * are forced synchronously because a long operation may keep the event loop from running.
 */
#include "ui/window/ProgressStatusBar.h"

#include "app/StringTable.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>

// The progress pane: its text left-aligned, the bar in its right-most 100 pixels.
class CProgressPane : public QWidget {
public:
    // The bar is created without a parent by the status bar, and this reparenting makes the pane
    // its owner.
    CProgressPane(QProgressBar* pBar, QWidget* pParent) : QWidget(pParent), m_pBar(pBar) {
        m_pBar->setParent(this);
    }

    void SetText(const QString& strText) {
        m_strText = strText;
        update();
    }
    const QString& Text() const { return m_strText; }

    // The bar fills the pane's right-most kBarWidth pixels at full height; this is called again
    // whenever the pane's width may have changed.
    void PlaceBar() {
        m_pBar->setGeometry(width() - CProgressStatusBar::kBarWidth, 0,
                            CProgressStatusBar::kBarWidth, height());
    }

protected:
    void resizeEvent(QResizeEvent*) override { PlaceBar(); }
    void paintEvent(QPaintEvent*) override {
        if (m_strText.isEmpty()) {
            return;
        }
        QPainter painter(this);
        // The text stops one pixel short of the bar, matching the extra 1 that SetProgress adds to
        // the pane's width.
        const QRect rcText(0, 0, width() - CProgressStatusBar::kBarWidth - 1, height());
        painter.drawText(rcText, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_strText);
    }

private:
    QProgressBar* m_pBar;
    QString m_strText;
};

// The "PRESS ESC TO CANCEL" pane: filled with the highlight colour, its text centred in the
// highlight-text colour, when drawn by the program; plain text otherwise.
class CCancelPane : public QWidget {
public:
    explicit CCancelPane(QWidget* pParent)
        : QWidget(pParent), m_strText(App::LoadString(App::ID_INDICATOR_CANCEL)) {
        // The width is the prompt's advance plus one average character on each side.
        const int nMargin = fontMetrics().averageCharWidth();
        setFixedWidth(fontMetrics().horizontalAdvance(m_strText) + 2 * nMargin);
    }

    void SetOwnerDraw(bool bOwnerDraw) { m_bOwnerDraw = bOwnerDraw; }
    bool IsOwnerDraw() const { return m_bOwnerDraw; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int nFlags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
        if (!m_bOwnerDraw) {
            painter.drawText(rect(), nFlags, m_strText);
            return;
        }
        // The Active colour group is used so that the pane keeps its highlight while the window is
        // inactive.
        painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Highlight));
        painter.setPen(palette().color(QPalette::Active, QPalette::HighlightedText));
        painter.drawText(rect(), nFlags, m_strText);
    }

private:
    QString m_strText;
    bool m_bOwnerDraw = false;
};

CProgressStatusBar::CProgressStatusBar(QWidget* pParent)
    : QStatusBar(pParent), m_pMessage(new QLabel(this)), m_pBar(new QProgressBar) {
    m_pMessage->setObjectName(QStringLiteral("messagePane"));
    m_pMessage->setTextFormat(Qt::PlainText);
    // A minimum of 1 lets the label shrink below its text, so a long message cannot push the
    // permanent panes.
    m_pMessage->setMinimumWidth(1);
    addWidget(m_pMessage, 1);

    m_pBar->setObjectName(QStringLiteral("progressBar"));
    m_pBar->setTextVisible(false);
    m_pBar->setEnabled(false);
    m_pBar->hide();
    m_pProgressPane = new CProgressPane(m_pBar, this);
    m_pProgressPane->setObjectName(QStringLiteral("progressPane"));
    // Until a text comes, the pane is as wide as the bar.
    m_pProgressPane->setFixedWidth(kBarWidth);
    addPermanentWidget(m_pProgressPane);

    m_pCancelPane = new CCancelPane(this);
    m_pCancelPane->setObjectName(QStringLiteral("cancelPane"));
    addPermanentWidget(m_pCancelPane);

    // The initial state is the message pane only, with both other panes hidden.
    SetIndicators({ID_SEPARATOR});
}

bool CProgressStatusBar::SetIndicators(const std::vector<unsigned>& arrIds) {
    // Rules: the first id is ID_SEPARATOR; the progress id may appear at most once and only before
    // the cancel id; the cancel id may appear at most once. Any other list returns false and
    // leaves the current panes untouched. For example, {SEP, PROGRESS, CANCEL} is accepted and
    // {SEP, CANCEL, PROGRESS} is rejected.
    if (arrIds.empty() || arrIds.front() != ID_SEPARATOR) {
        return false;
    }
    bool bProgress = false;
    bool bCancel = false;
    for (size_t i = 1; i < arrIds.size(); ++i) {
        if (arrIds[i] == App::ID_INDICATOR_PROGRESS && !bProgress && !bCancel) {
            bProgress = true;
        } else if (arrIds[i] == App::ID_INDICATOR_CANCEL && !bCancel) {
            bCancel = true;
        } else {
            return false;
        }
    }
    m_arrIds = arrIds;
    m_pProgressPane->setVisible(bProgress);
    m_pCancelPane->setVisible(bCancel);
    return true;
}

// Index 0 is the message pane, so the indicator ids start at index 1.
int CProgressStatusBar::CommandToIndex(unsigned nId) const {
    for (size_t i = 0; i < m_arrIds.size(); ++i) {
        if (m_arrIds[i] == nId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

unsigned CProgressStatusBar::GetItemID(int nIndex) const {
    // An index outside the list yields ID_SEPARATOR rather than failing.
    if (nIndex < 0 || nIndex >= GetCount()) {
        return ID_SEPARATOR;
    }
    return m_arrIds[static_cast<size_t>(nIndex)];
}

void CProgressStatusBar::ShowProgress(int nPaneIndex, int nRange, bool bIndeterminate) {
    // A negative pane index ends the operation; SetProgress then does nothing until the next
    // start.
    m_nProgressPane = nPaneIndex;
    // The text of an operation that ended does not belong to the next one.
    m_pProgressPane->SetText(QString());
    m_pProgressPane->setFixedWidth(kBarWidth);
    if (nPaneIndex < 0) {
        m_pBar->setRange(0, 100);
        m_pBar->setEnabled(false);
        m_pBar->hide();
        return;
    }
    if (bIndeterminate) {
        // A 0..0 range makes the bar show busy motion instead of a value.
        m_pBar->setRange(0, 0);
    } else {
        m_pBar->setRange(0, qMax(nRange, 0));
        m_pBar->setValue(0);
    }
    m_pBar->setEnabled(true);
    m_pBar->show();
    m_pProgressPane->PlaceBar();
    // Restarting the timer makes updates in the next 50 ms only schedule paints.
    m_progressPainted.start();
}

void CProgressStatusBar::SetProgress(int nPosition, const QString& strText) {
    if (m_nProgressPane < 0) {
        return;
    }
    // A null text shrinks the pane back to the bar. Text 120 pixels wide gives 120 + kBarWidth +
    // 1; an empty but non-null text still gives kBarWidth + 1.
    const int nWidth =
        strText.isNull() ? kBarWidth : fontMetrics().horizontalAdvance(strText) + kBarWidth + 1;
    m_pProgressPane->SetText(strText);
    // The pane is laid out again only when its width actually changes, not on every update.
    if (m_pProgressPane->width() != nWidth || m_pProgressPane->minimumWidth() != nWidth) {
        m_pProgressPane->setFixedWidth(nWidth);
        LayOutNow();
    }
    if (nPosition >= 0) {
        // The position is clamped to the maximum; a negative position changes only the text.
        m_pBar->setValue(qMin(nPosition, m_pBar->maximum()));
    }
    m_pProgressPane->PlaceBar();
    RepaintSometimes(m_pProgressPane);
}

void CProgressStatusBar::StepProgress() {
    // An indeterminate 0..0 range has nothing to step through, so only the repaint runs.
    if (m_pBar->maximum() > m_pBar->minimum()) {
        // The bar wraps to its start when a step passes its end.
        const int nStep = 10;
        const int nNext = m_pBar->value() + nStep;
        // For example, at value 95 with a maximum of 100, the next value 105 passes the end, so
        // the bar goes back to 0.
        m_pBar->setValue(nNext > m_pBar->maximum() ? m_pBar->minimum() : nNext);
    }
    RepaintSometimes(m_pBar);
}

void CProgressStatusBar::RepaintSometimes(QWidget* pWidget) {
    constexpr qint64 kRepaintMs = 50;
    if (!pWidget->isVisible()) {
        return;
    }
    // A timer that was never started forces a repaint. Within 50 ms of the last forced paint, the
    // widget is only scheduled for an update.
    if (m_progressPainted.isValid() && m_progressPainted.elapsed() < kRepaintMs) {
        pWidget->update();
        return;
    }
    m_progressPainted.start();
    pWidget->repaint();
}

void CProgressStatusBar::RefreshPanes(bool bOwnerDrawCancelPane) {
    m_pCancelPane->SetOwnerDraw(bOwnerDrawCancelPane);
    LayOutNow();
    repaint();
}

void CProgressStatusBar::LayOutNow() {
    // Long operations may not let the event loop run; the new pane widths take effect here.
    QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
    m_pProgressPane->PlaceBar();
}

void CProgressStatusBar::SetMessage(const QString& strText) {
    // Only the ready string counts as idle, and it is then replaced by the idle text when one is
    // set.
    m_bIdle = strText == App::LoadString(App::IDS_READY);
    m_pMessage->setText(m_bIdle && !m_strIdle.isEmpty() ? m_strIdle : strText);
    // The label is repainted at once because the event loop may not run during a long operation.
    m_pMessage->repaint();
}

void CProgressStatusBar::SetIdleText(const QString& strText) {
    m_strIdle = strText;
    m_bIdle = true;
    // An empty idle text falls back to the ready string.
    m_pMessage->setText(m_strIdle.isEmpty() ? App::LoadString(App::IDS_READY) : m_strIdle);
}

QString CProgressStatusBar::GetMessage() const {
    // This returns the shown text, which may be the idle text rather than the string that was
    // passed.
    return m_pMessage->text();
}

QString CProgressStatusBar::GetProgressText() const {
    return m_pProgressPane->Text();
}

// Only the two indicator panes are returned; the message pane and any other id give null.
QWidget* CProgressStatusBar::GetPane(unsigned nId) const {
    if (nId == App::ID_INDICATOR_PROGRESS) {
        return m_pProgressPane;
    }
    if (nId == App::ID_INDICATOR_CANCEL) {
        return m_pCancelPane;
    }
    return nullptr;
}
