#include "ui/window/GuiHosts.h"

#include "app/StringTable.h"
#include "ui/dialogs/SyncDialog.h"
#include "ui/dialogs/SyncVolumes.h"
#include "ui/window/MainFrame.h"
#include "ui/window/ProgressStatusBar.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QWindow>

#include <utility>

namespace {

// The events by which the user acts on a window.
bool IsUserInput(QEvent::Type eType) {
    switch (eType) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
    // A prompt of a button under the moving mouse would cover the operation's message.
    case QEvent::StatusTip:
        return true;
    default:
        return false;
    }
}

// Keeps the normal arrow over a box or dialog that opens while the wait cursor is on.
class CArrowCursorScope {
public:
    CArrowCursorScope() : m_bPushed(QApplication::overrideCursor() != nullptr) {
        if (m_bPushed) {
            QApplication::setOverrideCursor(Qt::ArrowCursor);
        }
    }
    ~CArrowCursorScope() {
        if (m_bPushed) {
            QApplication::restoreOverrideCursor();
        }
    }
    CArrowCursorScope(const CArrowCursorScope&) = delete;
    CArrowCursorScope& operator=(const CArrowCursorScope&) = delete;

private:
    bool m_bPushed;
};

// Where a file or folder question opens the first time: the user's music folder (the XDG music
// directory), else the home folder; never the folder the program was started from.
QString FirstFolder() {
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    return !music.isEmpty() && QFileInfo(music).isDir() ? music : QDir::homePath();
}

} // namespace

namespace {

// The status bar shows new progress at most this often.
constexpr int kProgressIntervalMs = 50;

} // namespace

CGuiBusyHost::CGuiBusyHost(CMainFrame& frame)
    : m_frame(frame), m_progressRate([this] { ShowPendingProgress(); }, kProgressIntervalMs) {}

CGuiBusyHost::~CGuiBusyHost() {
    if (m_bInputBlocked) {
        BlockInput(false);
        QApplication::restoreOverrideCursor();
    }
}

void CGuiBusyHost::OnBeginBusy(bool bCancellable, const QString& strMessage, int nRange,
                               bool bIndeterminate, App::EStatusLayout eLayout) {
    m_bCancellable = bCancellable;
    m_bCancelRequested = false;
    m_lastPump.invalidate();
    m_progressRate.Reset();
    if (!m_bInputBlocked) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    CProgressStatusBar& statusBar = m_frame.StatusBar();
    switch (eLayout) {
    case App::EStatusLayout::ProgressAndCancel:
    case App::EStatusLayout::Progress:
        m_frame.SetStatusLayout(static_cast<int>(eLayout));
        statusBar.ShowProgress(statusBar.CommandToIndex(App::ID_INDICATOR_PROGRESS), nRange,
                               bIndeterminate);
        break;
    case App::EStatusLayout::Cancel:
        m_frame.SetStatusLayout(static_cast<int>(eLayout));
        break;
    default:
        break;
    }
    statusBar.clearMessage();
    statusBar.SetMessage(strMessage);
    BlockInput(true);
    // Most operations start right after a dialog closed, and those that do not pump would leave
    // its picture on the window until they end: the window is drawn again now.
    m_frame.repaint();
}

bool CGuiBusyHost::OnPumpMessages() {
    // Pumping once in a while is enough to keep the window painted and to see Escape; pumping
    // for every row of a long list would cost more than the work itself.
    constexpr qint64 kPumpIntervalMs = 15;
    constexpr int kMaxPumpMs = 10;
    if (m_bPumping || (m_lastPump.isValid() && m_lastPump.elapsed() < kPumpIntervalMs)) {
        return m_bCancelRequested;
    }
    m_bPumping = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, kMaxPumpMs);
    m_bPumping = false;
    m_lastPump.start();
    return m_bCancelRequested;
}

void CGuiBusyHost::OnStepProgress() {
    m_bStepPending = true;
    m_progressRate.Request();
}

void CGuiBusyHost::OnSetProgress(int nPosition, const QString& strText) {
    if (nPosition >= 0) {
        m_nPendingPosition = nPosition;
    }
    m_strPendingText = strText;
    m_bTextPending = true;
    m_progressRate.Request();
}

void CGuiBusyHost::ShowPendingProgress() {
    CProgressStatusBar& statusBar = m_frame.StatusBar();
    // Steps that came faster than the interval show as one.
    if (std::exchange(m_bStepPending, false)) {
        statusBar.StepProgress();
    }
    if (std::exchange(m_bTextPending, false)) {
        statusBar.SetProgress(std::exchange(m_nPendingPosition, -1), m_strPendingText);
    }
}

void CGuiBusyHost::OnEndBusy(const QString& strReady) {
    m_progressRate.Reset();
    m_bStepPending = false;
    m_bTextPending = false;
    m_nPendingPosition = -1;
    const bool bWasBlocked = m_bInputBlocked;
    if (bWasBlocked) {
        // Input that came while the operation ran goes now, still dropped, so that a click
        // made during the work does not act once it is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        QApplication::restoreOverrideCursor();
    }
    CProgressStatusBar& statusBar = m_frame.StatusBar();
    statusBar.ShowProgress(-1, 100, false);
    m_frame.SetStatusLayout(static_cast<int>(App::EStatusLayout::MessageOnly));
    statusBar.SetMessage(strReady);
    BlockInput(false);
    m_bCancellable = false;
}

bool CGuiBusyHost::RequestCancel() {
    if (!m_bInputBlocked || !m_bCancellable) {
        return false;
    }
    m_bCancelRequested = true;
    return true;
}

void CGuiBusyHost::BlockInput(bool bBlock) {
    if (bBlock == m_bInputBlocked) {
        return;
    }
    m_bInputBlocked = bBlock;
    if (bBlock) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

bool CGuiBusyHost::IsBlockedReceiver(QObject* pObject) const {
    // Input to a box or dialog opened during the operation, or to one of its popups, passes.
    QWidget* pOpen = QApplication::activePopupWidget();
    if (!pOpen) {
        pOpen = QApplication::activeModalWidget();
    }
    if (auto* pWindow = qobject_cast<QWindow*>(pObject)) {
        return !pOpen || pWindow != pOpen->windowHandle();
    }
    for (QObject* pAt = pObject; pAt; pAt = pAt->parent()) {
        if (auto* pWidget = qobject_cast<QWidget*>(pAt)) {
            return !pOpen || pWidget->window() != pOpen;
        }
    }
    return true;
}

bool CGuiBusyHost::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (!IsUserInput(pEvent->type()) || !IsBlockedReceiver(pWatched)) {
        return false;
    }
    if (pEvent->type() == QEvent::KeyPress || pEvent->type() == QEvent::ShortcutOverride) {
        if (static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Escape) {
            RequestCancel();
        }
    }
    // The "press Esc to cancel" hint takes a click as well.
    if (pEvent->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton &&
        pWatched == m_frame.StatusBar().GetPane(App::ID_INDICATOR_CANCEL)) {
        RequestCancel();
    }
    return true;
}

App::EMessageAnswer CGuiMessageHost::OnShowMessage(unsigned, const QString& strText,
                                                   App::EMessageIcon eIcon,
                                                   App::EMessageButtons eButtons) {
    QMessageBox::Icon eBoxIcon = QMessageBox::NoIcon;
    switch (eIcon) {
    case App::EMessageIcon::Information:
        eBoxIcon = QMessageBox::Information;
        break;
    case App::EMessageIcon::Question:
        eBoxIcon = QMessageBox::Question;
        break;
    case App::EMessageIcon::Warning:
        eBoxIcon = QMessageBox::Warning;
        break;
    case App::EMessageIcon::Error:
        eBoxIcon = QMessageBox::Critical;
        break;
    case App::EMessageIcon::None:
        break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton eDefault = QMessageBox::Ok;
    QMessageBox::StandardButton eEscape = QMessageBox::Ok;
    switch (eButtons) {
    case App::EMessageButtons::YesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        eDefault = QMessageBox::Yes;
        eEscape = QMessageBox::No;
        break;
    case App::EMessageButtons::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        eDefault = QMessageBox::Yes;
        eEscape = QMessageBox::Cancel;
        break;
    case App::EMessageButtons::Ok:
        break;
    }
    QMessageBox box(eBoxIcon, App::LoadString(App::IDR_MAINFRAME), strText, buttons, m_pParent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(eDefault);
    box.setEscapeButton(eEscape);
    CArrowCursorScope arrow;
    switch (box.exec()) {
    case QMessageBox::Yes:
        return App::EMessageAnswer::Yes;
    case QMessageBox::No:
        return App::EMessageAnswer::No;
    case QMessageBox::Ok:
        return App::EMessageAnswer::Ok;
    default:
        return App::DefaultAnswer(eButtons);
    }
}

QStringList CGuiDialogHost::OnAskOpenFiles(const QString& strFilter, bool bMultiple) {
    QFileDialog dialog(m_pParent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(bMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setNameFilter(strFilter);
    const auto last = m_mapLastFolders.constFind(strFilter);
    dialog.setDirectory(last != m_mapLastFolders.cend() ? *last : FirstFolder());
    CArrowCursorScope arrow;
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    m_mapLastFolders.insert(strFilter, dialog.directory().absolutePath());
    return dialog.selectedFiles();
}

QString CGuiDialogHost::OnAskSaveFile(const QString& strFilter, const QString& strProposedName,
                                      const QString& strDefaultSuffix, bool bConfirmOverwrite,
                                      int& nChosenFilter) {
    QFileDialog dialog(m_pParent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(strFilter);
    dialog.setDefaultSuffix(strDefaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !bConfirmOverwrite);
    const auto last = m_mapLastFolders.constFind(strFilter);
    dialog.setDirectory(last != m_mapLastFolders.cend() ? *last : FirstFolder());
    dialog.selectFile(strProposedName);
    CArrowCursorScope arrow;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    m_mapLastFolders.insert(strFilter, dialog.directory().absolutePath());
    nChosenFilter =
        qMax(0, static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())));
    return dialog.selectedFiles().constFirst();
}

QString CGuiDialogHost::OnAskFolder(const QString& strPrompt) {
    // A window title has one line; the prompt's note after its line breaks stays in it.
    QFileDialog dialog(m_pParent, strPrompt.simplified());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // The folder chosen last is shown among its neighbours, the likely next choices.
    if (const auto last = m_mapLastFolders.constFind(strPrompt); last != m_mapLastFolders.cend()) {
        dialog.setDirectory(QFileInfo(*last).absolutePath());
        dialog.selectFile(*last);
    } else {
        dialog.setDirectory(FirstFolder());
    }
    CArrowCursorScope arrow;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    const QString strChosen = dialog.selectedFiles().constFirst();
    m_mapLastFolders.insert(strPrompt, strChosen);
    return strChosen;
}

bool CGuiDialogHost::OnAskSyncChoice(App::tagSYNC_CHOICE& choice) {
    CSyncDialog dialog(choice, Ui::MountedSyncVolumes(), m_pParent);
    CArrowCursorScope arrow;
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    choice.strDestination = dialog.Destination();
    choice.options = dialog.Options();
    choice.strProfile = dialog.ProfileKey();
    return true;
}

App::EMessageAnswer ShowTextMessage(const QString& strText, App::EMessageIcon eIcon,
                                    App::EMessageButtons eButtons) {
    // The message seam takes string numbers; a text of its own goes straight to the host.
    App::CMessageHost* pHost = App::SetMessageHost(nullptr);
    App::SetMessageHost(pHost);
    return pHost ? pHost->OnShowMessage(0, strText, eIcon, eButtons) : App::DefaultAnswer(eButtons);
}
