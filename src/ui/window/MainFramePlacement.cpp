#include "ui/window/MainFrame.h"

#include "app/SettingsSection.h"
#include "ui/window/WindowFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

const QString kPlacementGroup = QStringLiteral("WindowPlacement");
const QString kMainWindowRect = QStringLiteral("MainWindowRect");
const QString kFlags = QStringLiteral("Flags");
const QString kShowCmd = QStringLiteral("ShowCmd");

// Show commands and placement flags as the settings keep them.
constexpr int kShowNormal = 1;
constexpr int kShowMaximized = 3;
constexpr int kRestoreToMaximized = 2;

constexpr qsizetype kRectBytes = 16;

// Size of a window that has no saved place.
constexpr QSize kDefaultSize(960, 640);

// The work area (screen without panels) of the screen nearest to `point`.
QRect NearestWorkArea(const QPoint& point) {
    QScreen* pNearest = QGuiApplication::screenAt(point);
    if (!pNearest) {
        qint64 nBest = std::numeric_limits<qint64>::max();
        for (QScreen* pScreen : QGuiApplication::screens()) {
            const QRect rcScreen = pScreen->geometry();
            const qint64 dx = std::max<qint64>(
                {qint64(rcScreen.left()) - point.x(), 0, qint64(point.x()) - rcScreen.right()});
            const qint64 dy = std::max<qint64>(
                {qint64(rcScreen.top()) - point.y(), 0, qint64(point.y()) - rcScreen.bottom()});
            if (dx * dx + dy * dy < nBest) {
                nBest = dx * dx + dy * dy;
                pNearest = pScreen;
            }
        }
    }
    if (!pNearest) {
        pNearest = QGuiApplication::primaryScreen();
    }
    return pNearest ? pNearest->availableGeometry() : QRect();
}

} // namespace

bool CMainFrame::LoadWindowPlacement(QRect& rect, int& nFlags, int& nShowCmd) {
    App::CSettingsSection settings(kPlacementGroup);
    const QVariant rectValue = settings.value(kMainWindowRect);
    if (rectValue.metaType().id() != QMetaType::QByteArray) {
        return false;
    }
    const QByteArray bytes = rectValue.toByteArray();
    // Anything but the four 32-bit numbers is not a rectangle of ours.
    if (bytes.size() != kRectBytes) {
        return false;
    }
    const auto number = [&bytes](int nIndex) {
        return qFromLittleEndian<qint32>(bytes.constData() + 4 * nIndex);
    };
    rect.setCoords(number(0), number(1), number(2), number(3));
    bool bOk = false;
    nFlags = settings.value(kFlags).toInt(&bOk);
    if (!bOk) {
        nFlags = 0;
    }
    nShowCmd = settings.value(kShowCmd).toInt(&bOk);
    if (!bOk) {
        nShowCmd = kShowNormal;
    }
    return true;
}

bool CMainFrame::SaveWindowPlacement(const QRect& rect, int nFlags, int nShowCmd) {
    QByteArray bytes(kRectBytes, '\0');
    const qint32 arrNumbers[] = {rect.left(), rect.top(), rect.right(), rect.bottom()};
    for (int i = 0; i < 4; ++i) {
        qToLittleEndian<qint32>(arrNumbers[i], bytes.data() + 4 * i);
    }
    App::CSettingsSection settings(kPlacementGroup);
    settings.setValue(kMainWindowRect, bytes);
    settings.setValue(kFlags, nFlags);
    settings.setValue(kShowCmd, nShowCmd);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void CMainFrame::RestoreWindowPlacement() {
    // Geometry is in Qt's device-independent pixels, as saved; a place saved at another scale
    // or on a larger screen is fitted into the screen the window opens on.
    const QRect rcWork = NearestWorkArea(QPoint(0, 0));
    resize(rcWork.isValid() ? Ui::FitIntoWorkArea(QRect(QPoint(), kDefaultSize), {}, rcWork).size()
                            : kDefaultSize);

    // The rectangle keeps right and bottom as exclusive edges (left + width).
    QRect rcSaved;
    int nFlags = 0;
    int nShowCmd = kShowNormal;
    if (!LoadWindowPlacement(rcSaved, nFlags, nShowCmd)) {
        return;
    }
    m_bShowMaximized = nShowCmd == kShowMaximized;
    const qint64 nWidth = qint64(rcSaved.right()) - rcSaved.left();
    const qint64 nHeight = qint64(rcSaved.bottom()) - rcSaved.top();
    if (nWidth <= 0 || nHeight <= 0 || nWidth > QWIDGETSIZE_MAX || nHeight > QWIDGETSIZE_MAX) {
        return;
    }
    const QRect rcWindow(rcSaved.left(), rcSaved.top(), int(nWidth), int(nHeight));
    const QRect rcNearest = NearestWorkArea(rcWindow.topLeft());
    // Wholly off every screen: the window opens where the desktop puts it.
    if (rcNearest.intersected(rcWindow).isEmpty()) {
        return;
    }
    // Sticking out, or larger than the screen (saved at a smaller scale): moved in, and made
    // smaller where it does not fit.
    setGeometry(Ui::FitIntoWorkArea(rcWindow, {}, rcNearest));
}

void CMainFrame::FitFrameIntoScreen() {
    if (isMaximized() || isFullScreen() || !screen()) {
        return;
    }
    // The frame is known only once the window system has put the window on the screen.
    const QRect rcWork = screen()->availableGeometry();
    const QRect rcFrame = frameGeometry();
    if (rcWork.contains(rcFrame)) {
        return;
    }
    const QRect rcWindow = geometry();
    const QMargins frame(rcWindow.left() - rcFrame.left(), rcWindow.top() - rcFrame.top(),
                         rcFrame.right() - rcWindow.right(), rcFrame.bottom() - rcWindow.bottom());
    setGeometry(Ui::FitIntoWorkArea(rcWindow, frame, rcWork));
}

void CMainFrame::StoreWindowPlacement() const {
    const QRect rcNormal = normalGeometry();
    const bool bMinimized = isMinimized();
    const int nShowCmd = isMaximized() && !bMinimized ? kShowMaximized : kShowNormal;
    const int nFlags = isMaximized() && bMinimized ? kRestoreToMaximized : 0;
    // Right and bottom as exclusive edges.
    const QRect rcSaved(
        QPoint(rcNormal.left(), rcNormal.top()),
        QPoint(rcNormal.left() + rcNormal.width(), rcNormal.top() + rcNormal.height()));
    SaveWindowPlacement(rcSaved, nFlags, nShowCmd);
}

void CMainFrame::showEvent(QShowEvent* pEvent) {
    QMainWindow::showEvent(pEvent);
    // Once the window system has framed the window (after this event), the frame is known.
    if (!pEvent->spontaneous()) {
        QTimer::singleShot(0, this, &CMainFrame::FitFrameIntoScreen);
    }
}
