#include "ui/window/MainFrame.h"

#include "app/BusyState.h"
#include "app/CommandIds.h"
#include "app/Messages.h"
#include "app/StringTable.h"
#include "ui/fileview/FileDrop.h"
#include "ui/fileview/FileView.h"
#include "ui/window/CommandTable.h"
#include "ui/window/CorvalenApp.h"
#include "ui/window/FilterField.h"
#include "ui/window/GuiHosts.h"
#include "ui/window/IconLoader.h"
#include "ui/window/ListTotals.h"
#include "ui/window/MenuStyle.h"
#include "ui/window/ProgressStatusBar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QTimer>
#include <QUndoStack>

namespace {

// Registers `pHost` through `fnSet` when no host is registered yet; true when it did.
template <typename Host> bool RegisterIfFree(Host* pHost, Host* (*fnSet)(Host*)) {
    Host* pPrevious = fnSet(pHost);
    if (pPrevious) {
        fnSet(pPrevious);
        return false;
    }
    return true;
}

// Takes `pHost` away again, unless another host has taken its place meanwhile.
template <typename Host> void UnregisterIfCurrent(Host* pHost, Host* (*fnSet)(Host*)) {
    Host* pCurrent = fnSet(nullptr);
    if (pCurrent != pHost) {
        fnSet(pCurrent);
    }
}

} // namespace

// Keeps the actions' enabling in step with the rows, the selection and the move buffer.
class CMainFrame::CRowObserver : public CRowStoreObserver {
public:
    explicit CRowObserver(CMainFrame& frame) : m_frame(frame) {}
    void OnRowsInserted(int, int) override { Changed(); }
    void OnRowsRemoved(int, int) override { Changed(); }
    void OnRowsMoved(int, int, int) override { Changed(); }
    void OnReset() override { Changed(); }
    void OnRowsChanged(int, int) override { Changed(); }
    void OnRowStatesChanged(int, int) override { Changed(); }
    void OnMoveBufferChanged() override { m_frame.UpdateCommandUI(); }

private:
    void Changed() {
        m_frame.UpdateCommandUI();
        m_frame.ScheduleTotals();
    }

    CMainFrame& m_frame;
};

CMainFrame::CMainFrame(CCorvalenApp& app, const QString& strStartList, QWidget* pParent)
    : QMainWindow(pParent), m_app(app), m_pBusyHost(std::make_unique<CGuiBusyHost>(*this)),
      m_pMessageHost(std::make_unique<CGuiMessageHost>(this)),
      m_pDialogHost(std::make_unique<CGuiDialogHost>(this)) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(Ui::LoadIcon(Ui::EIcon::Application));
    // Every popup menu shows the commands' menu icons.
    Ui::InstallMenuStyle();
    setAcceptDrops(true);
    RestoreWindowPlacement();

    m_pUndoStack = std::make_unique<QUndoStack>();
    CreateActions();
    CreateMenus();
    CreateToolBar();

    m_pView = new CFileView(
        m_rows, [this](unsigned nId) { return Action(nId); }, this);
    m_pView->setObjectName(QStringLiteral("fileView"));
    m_pView->SetUndoStack(m_pUndoStack.get());
    setCentralWidget(m_pView);
    m_pView->setFocus();

    m_pStatusBar = new CProgressStatusBar(this);
    m_pStatusBar->setObjectName(QStringLiteral("statusBar"));
    setStatusBar(m_pStatusBar);
    SetStatusLayout(0);
    m_pStatusBar->SetMessage(App::LoadString(App::IDS_READY));
    m_pTotalsTimer = new QTimer(this);
    m_pTotalsTimer->setSingleShot(true);
    connect(m_pTotalsTimer, &QTimer::timeout, this, &CMainFrame::UpdateTotals);
    // The field taking the focus readies the texts, so the first keystroke filters at once.
    connect(m_pFilterField, &CFilterField::focused, this, [this] { m_pView->PrepareFilter(); });
    // Escape leaves the field for the view, where Ctrl+Z undoes the last edit of the rows.
    connect(m_pFilterField, &CFilterField::done, this, [this] { m_pView->setFocus(); });
    connect(m_pFilterField, &QLineEdit::textChanged, this, [this](const QString& strText) {
        m_pView->SetFilterText(strText);
        // The status bar says how many files the filter shows.
        ScheduleTotals();
    });
    // Collapsing a selected folder adds its contents to what the selection counts.
    connect(m_pView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMainFrame::ScheduleTotals);

    m_pRowObserver = std::make_unique<CRowObserver>(*this);
    m_rows.AddObserver(m_pRowObserver.get());
    RegisterHosts();
    UpdateCommandUI();

    // The title follows the undo stack back and forth across the state last opened or saved.
    connect(m_pUndoStack.get(), &QUndoStack::cleanChanged, this, &CMainFrame::UpdateTitle);
    UpdateTitle();
    if (strStartList.isEmpty() || !OpenList(strStartList)) {
        LoadDefaultList();
    }
    UpdateTotals();
}

void CMainFrame::ScheduleTotals() {
    if (!m_pTotalsTimer->isActive()) {
        m_pTotalsTimer->start(0);
    }
}

void CMainFrame::UpdateTotals() {
    if (App::IsBusy()) {
        // Counted once the operation is over, not at every message pump in between.
        constexpr int kRetryMs = 100;
        m_pTotalsTimer->start(kRetryMs);
        return;
    }
    m_pStatusBar->SetIdleText(ListTotalsText(CountListTotals(m_rows, &m_pView->Visibility())));
}

CMainFrame::~CMainFrame() {
    // Emptying the stack as it goes would update actions that are gone by then.
    m_pUndoStack->disconnect(this);
    UnregisterHosts();
    m_rows.RemoveObserver(m_pRowObserver.get());
    // The view borrows the row store, which goes with the frame's members, before the widget
    // base class would delete its children.
    delete m_pView;
    m_pView = nullptr;
}

void CMainFrame::RegisterHosts() {
    m_bBusyHostRegistered = RegisterIfFree<App::CBusyHost>(m_pBusyHost.get(), App::SetBusyHost);
    m_bMessageHostRegistered =
        RegisterIfFree<App::CMessageHost>(m_pMessageHost.get(), App::SetMessageHost);
    m_bDialogHostRegistered =
        RegisterIfFree<App::CDialogHost>(m_pDialogHost.get(), App::SetDialogHost);
}

void CMainFrame::UnregisterHosts() {
    if (m_bBusyHostRegistered) {
        UnregisterIfCurrent<App::CBusyHost>(m_pBusyHost.get(), App::SetBusyHost);
    }
    if (m_bMessageHostRegistered) {
        UnregisterIfCurrent<App::CMessageHost>(m_pMessageHost.get(), App::SetMessageHost);
    }
    if (m_bDialogHostRegistered) {
        UnregisterIfCurrent<App::CDialogHost>(m_pDialogHost.get(), App::SetDialogHost);
    }
}

QAction* CMainFrame::Action(unsigned nId) const {
    const auto it = m_mapActions.find(nId);
    return it == m_mapActions.end() ? nullptr : it->second;
}

QToolButton* CMainFrame::ToolButton(unsigned nId) const {
    const auto it = m_mapToolButtons.find(nId);
    return it == m_mapToolButtons.end() ? nullptr : it->second;
}

void CMainFrame::SetStatusLayout(int nMode) {
    switch (nMode) {
    case 0:
        m_pStatusBar->SetIndicators({CProgressStatusBar::ID_SEPARATOR});
        break;
    case 1:
        m_pStatusBar->SetIndicators({CProgressStatusBar::ID_SEPARATOR, App::ID_INDICATOR_PROGRESS,
                                     App::ID_INDICATOR_CANCEL});
        break;
    case 2:
        m_pStatusBar->SetIndicators({CProgressStatusBar::ID_SEPARATOR, App::ID_INDICATOR_PROGRESS});
        break;
    case 3:
        m_pStatusBar->SetIndicators({CProgressStatusBar::ID_SEPARATOR, App::ID_INDICATOR_CANCEL});
        break;
    default:
        break;
    }
    m_pStatusBar->RefreshPanes(nMode == 1 || nMode == 3);
}

void CMainFrame::OnCommand(unsigned nId) {
    // Input is dropped while an operation runs; this also keeps any other way in (a queued
    // call, a nested event loop) from starting a second command inside the first.
    if (m_bInCommand || App::IsBusy()) {
        return;
    }
    m_bInCommand = true;
    if (const Ui::tagCOMMAND* command = Ui::CCommandTable::Find(nId)) {
        if (command->fnView) {
            m_pView->OnCommand(nId);
        } else {
            command->fnWindow(*this);
        }
    } else if (nId >= App::ID_FILE_RECENT_FIRST && nId <= App::ID_FILE_RECENT_LAST) {
        OpenRecentList(nId - App::ID_FILE_RECENT_FIRST);
    }
    m_bInCommand = false;
    UpdateCommandUI();
}

void CMainFrame::closeEvent(QCloseEvent* pEvent) {
    if (App::IsBusy()) {
        // The operation runs on below this event: it has to end before the window can close.
        pEvent->ignore();
        if (!m_bCloseWhenIdle &&
            App::ShowMessage(App::IDS_CLOSE_WHILE_BUSY, App::EMessageIcon::Warning,
                             App::EMessageButtons::YesNo) == App::EMessageAnswer::Yes) {
            m_bCloseWhenIdle = true;
            m_pBusyHost->RequestCancel();
            CloseWhenIdle();
        }
        return;
    }
    // The default list keeps the changes anyway; a list with a file of its own may take them
    // there too.
    if (!m_strListPath.isEmpty() && IsListModified()) {
        const App::EMessageAnswer eAnswer = App::ShowMessage(
            App::IDS_SAVE_CHANGES, App::EMessageIcon::Question, App::EMessageButtons::YesNoCancel,
            {QDir::toNativeSeparators(m_strListPath)});
        if (eAnswer == App::EMessageAnswer::Cancel ||
            (eAnswer == App::EMessageAnswer::Yes && !SaveList())) {
            pEvent->ignore();
            return;
        }
    }
    SaveDefaultList();
    StoreWindowPlacement();
    pEvent->accept();
}

void CMainFrame::CloseWhenIdle() {
    // Once the operation has ended and the user has read what it said.
    if (App::IsBusy() || QApplication::activeModalWidget()) {
        constexpr int kRetryMs = 100;
        QTimer::singleShot(kRetryMs, this, &CMainFrame::CloseWhenIdle);
        return;
    }
    close();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* pEvent) {
    Ui::AcceptFileDrag(pEvent);
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* pEvent) {
    Ui::AcceptFileDrag(pEvent);
}

void CMainFrame::dropEvent(QDropEvent* pEvent) {
    if (Ui::AcceptFileDrag(pEvent)) {
        m_pView->AddDroppedFiles(Ui::LocalFiles(pEvent->mimeData()),
                                 mapToGlobal(pEvent->position().toPoint()));
    }
}

QMenu* CMainFrame::createPopupMenu() {
    // The toolbar stays where it is: no menu to hide it.
    return nullptr;
}
