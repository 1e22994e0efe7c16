#pragma once

#include "app/BusyState.h"
#include "app/Messages.h"
#include "ui/window/BoundedRate.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>

class CMainFrame;
class QWidget;

// The window's side of the busy state: wait cursor, a main window that takes no input, the
// message and progress in the status bar, and a pump that lets the window repaint while an
// application-wide event filter drops the user's input to the main window and turns Escape
// into the cancel request.
class CGuiBusyHost : public QObject, public App::CBusyHost {
public:
    explicit CGuiBusyHost(CMainFrame& frame);
    ~CGuiBusyHost() override;

    void OnBeginBusy(bool bCancellable, const QString& strMessage, int nRange, bool bIndeterminate,
                     App::EStatusLayout eLayout) override;
    bool OnPumpMessages() override;
    void OnStepProgress() override;
    void OnSetProgress(int nPosition, const QString& strText) override;
    void OnEndBusy(const QString& strReady) override;

    // Whether the main window is shut off from the user's input now.
    bool IsInputBlocked() const { return m_bInputBlocked; }
    // Asks the running operation to stop at its next pump, as Escape does; false when no
    // cancellable operation runs.
    bool RequestCancel();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void BlockInput(bool bBlock);
    // Whether input to `pObject` is dropped: everything but a box or dialog opened during the
    // operation (and its popups).
    bool IsBlockedReceiver(QObject* pObject) const;
    // Puts the progress reported since the last time into the status bar (at m_progressRate).
    void ShowPendingProgress();

    CMainFrame& m_frame;
    bool m_bInputBlocked = false;
    bool m_bCancellable = false;
    bool m_bCancelRequested = false;
    bool m_bPumping = false;
    QElapsedTimer m_lastPump;
    // Progress reported faster than the status bar is worth painting waits here: a sync of
    // small files reports two positions and a new name per file, and each shown change costs a
    // layout and a paint of the status bar.
    int m_nPendingPosition = -1;
    QString m_strPendingText;
    bool m_bTextPending = false;
    bool m_bStepPending = false;
    CBoundedRate m_progressRate;
};

// Message boxes titled "Corvalen" over the main window.
class CGuiMessageHost : public App::CMessageHost {
public:
    explicit CGuiMessageHost(QWidget* pParent) : m_pParent(pParent) {}
    App::EMessageAnswer OnShowMessage(unsigned nStringId, const QString& strText,
                                      App::EMessageIcon eIcon,
                                      App::EMessageButtons eButtons) override;

private:
    QPointer<QWidget> m_pParent;
};

// The desktop's file and folder dialogs, and the Sync dialog, over the main window. A file or
// folder question opens where the last one of its kind (its filter, or its prompt) ended, while
// the program runs: Add File(s) twice in a row starts in the folder of the files added first.
// The first question of a kind opens in the user's music folder (the XDG music directory).
class CGuiDialogHost : public App::CDialogHost {
public:
    explicit CGuiDialogHost(QWidget* pParent) : m_pParent(pParent) {}
    QStringList OnAskOpenFiles(const QString& strFilter, bool bMultiple) override;
    QString OnAskSaveFile(const QString& strFilter, const QString& strProposedName,
                          const QString& strDefaultSuffix, bool bConfirmOverwrite,
                          int& nChosenFilter) override;
    QString OnAskFolder(const QString& strPrompt) override;
    bool OnAskSyncChoice(App::tagSYNC_CHOICE& choice) override;

private:
    QPointer<QWidget> m_pParent;
    // The folder each kind of question last ended in, by its filter or prompt.
    QHash<QString, QString> m_mapLastFolders;
};

// Shows `strText` as it stands (not a string of the table) through the registered message host,
// which gets string number 0 for it.
App::EMessageAnswer ShowTextMessage(const QString& strText, App::EMessageIcon eIcon,
                                    App::EMessageButtons eButtons);
