#pragma once

#include "synclist/RowStore.h"

#include <QMainWindow>
#include <QRect>
#include <QString>

#include <map>
#include <memory>

class CCorvalenApp;
class CFileView;
class CFilterField;
class CGuiBusyHost;
class CGuiDialogHost;
class CGuiMessageHost;
class CProgressStatusBar;
class QAction;
class QMenu;
class QToolBar;
class QTimer;
class QToolButton;
class QUndoStack;
namespace Ui {
class CCommandTable;
}

// The main window: menu bar, toolbar, the file view over the rows of the sync list, and the status
// bar. It owns the row store and one action per command of the command table, which says for each
// whether the file view or the window runs it (Open Recent's entries are the window's own). It
// keeps its place on the screen between runs and the list itself in the default list.
//
// The list is a document: it came from a file (or is untitled), and it has unsaved changes
// while the undo stack is away from the state last opened or saved. The title shows both.
//
// At construction it registers its busy, message and dialog hosts, each only where no host is
// registered yet (so a test's recording host stays in charge), and takes them away again when
// it is destroyed.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // `strStartList`, when given, is opened in place of the default list; when it can't be
    // read, the window says so and shows the default list.
    explicit CMainFrame(CCorvalenApp& app, const QString& strStartList = QString(),
                        QWidget* pParent = nullptr);
    ~CMainFrame() override;

    // The action of command `nId`; null for an id that is not a command.
    QAction* Action(unsigned nId) const;
    CRowStore& Rows() { return m_rows; }
    CFileView& FileView() const { return *m_pView; }
    CProgressStatusBar& StatusBar() const { return *m_pStatusBar; }
    QToolBar& ToolBar() const { return *m_pToolBar; }
    // The toolbar button of command `nId`; null when the toolbar has none.
    QToolButton* ToolButton(unsigned nId) const;
    QMenu& AddFilesMenu() const { return *m_pAddFilesMenu; }
    CFilterField& FilterField() const { return *m_pFilterField; }
    CGuiBusyHost& BusyHost() const { return *m_pBusyHost; }
    // Every edit of the list is one step here; a list read or emptied starts it afresh.
    QUndoStack& UndoStack() const { return *m_pUndoStack; }

    // Status-bar layouts: 0 message only; 1 message, progress, cancel hint; 2 message,
    // progress; 3 message, cancel hint. Any other value changes no pane.
    void SetStatusLayout(int nMode);

    // Runs command `nId`. Nothing while another command or a long operation runs.
    void OnCommand(unsigned nId);
    // Brings the enabled and checked states of every action up to date.
    void UpdateCommandUI();

    // Documents (MainFrameDocuments.cpp).
    // GenericDataLocation/Corvalen/default.xml; the folders are made when missing.
    static bool GetDefaultListPath(QString& strPath);
    // The file the list came from or was last saved to; empty while the list is untitled.
    const QString& ListPath() const { return m_strListPath; }
    // Whether the list has changes that its file does not hold (untitled: any change at all).
    bool IsListModified() const;
    void OnFileNew();
    void OnFileOpen();
    // Reads the list at `strPath` in place of the rows, as Open does; false, after the
    // open-failure message and with the rows as they were, when it can't be read.
    bool OpenList(const QString& strPath);
    // Save writes the list's file; an untitled list is saved as Save As does. Save As asks for
    // a file. Each is true when the list was written.
    bool SaveList();
    bool SaveListAs();
    // The rows, the list's file, its unsaved state and where the user was in it (collapsed
    // folders, selection, top row) as the last run ended.
    void LoadDefaultList();
    void SaveDefaultList();

    // Open Recent (MainFrameRecent.cpp): the lists last opened or saved, most recent first,
    // at most App::kRecentListCount, kept in the settings.
    static QStringList RecentLists();
    QMenu& RecentMenu() const { return *m_pRecentMenu; }

    // Window placement (MainFramePlacement.cpp), in the group Settings/WindowPlacement.
    // `rect` carries the four numbers of the normal rectangle as its left(), top(), right() and
    // bottom(); right and bottom are exclusive edges (left + width, top + height).
    static bool LoadWindowPlacement(QRect& rect, int& nFlags, int& nShowCmd);
    static bool SaveWindowPlacement(const QRect& rect, int nFlags, int nShowCmd);
    // Whether the window is to be shown maximised, as it was at the last close.
    bool IsShowMaximized() const { return m_bShowMaximized; }

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dragMoveEvent(QDragMoveEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    QMenu* createPopupMenu() override;

private:
    class CRowObserver;
    // The table's rows run the window's commands.
    friend class Ui::CCommandTable;

    // MainFrameActions.cpp.
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    // Undo (true) or Redo of one step; the rows it restores are shown.
    void UndoRedo(bool bUndo);
    // The texts of Undo and Redo name the step each would take.
    void UpdateUndoTexts();

    // MainFramePlacement.cpp.
    void RestoreWindowPlacement();
    void StoreWindowPlacement() const;
    // Makes the window smaller and moves it so that it lies, frame included, on its screen.
    void FitFrameIntoScreen();

    // After a list was read: the status bar says how many of its files are missing, if any
    // (MainFrameDocuments.cpp).
    void ShowMissingCount();
    // Keeps where the user is in the list (collapsed folders, selection, top row) under its
    // file, before other rows take its place; the next time it is read it comes back.
    void KeepViewState() const;
    // Before unsaved changes would go (New, Open): asks whether to save them. False when the
    // user cancelled, or chose to save and the list was not written.
    bool MaySaveChanges();
    // Writes the rows to `strPath`, which becomes the list's file; the failure message when
    // that fails.
    bool WriteList(const QString& strPath);
    // The list is now as its file `strPath` (empty: untitled, as New leaves it) holds it.
    void SetDocument(const QString& strPath);
    // "<name>[*] - Corvalen", with the mark while the list has unsaved changes.
    void UpdateTitle();

    // MainFrameRecent.cpp.
    void CreateRecentMenu();
    // Fills Open Recent from the settings; empty, it is disabled.
    void UpdateRecentMenu();
    // `strPath` goes first in Open Recent; out of it.
    void AddRecentList(const QString& strPath);
    void RemoveRecentList(const QString& strPath);
    void ClearRecentLists();
    // Opens entry `nIndex` of Open Recent; a file that is gone leaves the menu.
    void OpenRecentList(unsigned nIndex);

    // The totals in the status bar, counted once after a burst of changes of the rows or the
    // selection, and not while an operation runs (MainFrame.cpp).
    void ScheduleTotals();
    void UpdateTotals();

    // Closes the window as soon as no operation runs and no box is open.
    void CloseWhenIdle();

    void RegisterHosts();
    void UnregisterHosts();

    CCorvalenApp& m_app;
    CRowStore m_rows;
    // After the rows, so that it goes first: its steps refer to them.
    std::unique_ptr<QUndoStack> m_pUndoStack;
    std::map<unsigned, QAction*> m_mapActions;
    std::map<unsigned, QToolButton*> m_mapToolButtons;
    QToolBar* m_pToolBar = nullptr;
    QMenu* m_pAddFilesMenu = nullptr;
    QMenu* m_pRecentMenu = nullptr;
    CFilterField* m_pFilterField = nullptr;
    QTimer* m_pTotalsTimer = nullptr;
    CFileView* m_pView = nullptr;
    CProgressStatusBar* m_pStatusBar = nullptr;
    std::unique_ptr<CRowObserver> m_pRowObserver;
    std::unique_ptr<CGuiBusyHost> m_pBusyHost;
    std::unique_ptr<CGuiMessageHost> m_pMessageHost;
    std::unique_ptr<CGuiDialogHost> m_pDialogHost;
    bool m_bBusyHostRegistered = false;
    bool m_bMessageHostRegistered = false;
    bool m_bDialogHostRegistered = false;
    QString m_strListPath;
    // Unsaved changes that the undo stack does not hold: those of the last run, kept with the
    // default list.
    bool m_bChangedOffStack = false;
    bool m_bInCommand = false;
    bool m_bShowMaximized = false;
    // The user asked to close while an operation ran, and agreed to stop it.
    bool m_bCloseWhenIdle = false;
};
