/*
 * Builds one action per command of the command table, fills the menu bar, the Add File(s)
 * drop-down and the toolbar from the layout tables, and keeps the actions' enabled and checked
 * states and the Undo and Redo texts current. CreateActions must run first, because the other
 * builders look each command up through Action(nId). CreateMenus must run before CreateToolBar,
 * which hangs the drop-down it makes on the Add Files button. Changes of the undo stack and the
 * opening of any menu call UpdateCommandUI. UpdateCommandUI does nothing until the file view
 * exists.
 */
#include "ui/window/MainFrame.h"

#include "app/CommandIds.h"
#include "app/StringTable.h"
#include "ui/fileview/FileView.h"
#include "ui/window/CommandTable.h"
#include "ui/window/FilterField.h"
#include "ui/window/IconLoader.h"
#include "ui/window/MenuLayout.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

// Each action carries its command id as data and in its object name, for example "command42" for
// id 42.
void CMainFrame::CreateActions() {
    for (const Ui::tagCOMMAND& command : Ui::CCommandTable::Commands()) {
        auto* pAction = new QAction(Ui::CommandText(command), this);
        pAction->setObjectName(QStringLiteral("command%1").arg(command.nId));
        pAction->setData(command.nId);
        // The icon is optional: only commands whose table entry names one get an icon.
        if (command.eIcon) {
            pAction->setIcon(Ui::LoadIcon(*command.eIcon));
        }
        // A menu shows the first shortcut after the text.
        pAction->setShortcuts(Ui::CommandShortcuts(command));
        // Qt takes every menu that the menu bar did not open (the Add File(s) drop-down) for a
        // context menu, where the desktop's theme may leave shortcuts out; they are shown in
        // every menu.
        pAction->setShortcutVisibleInContextMenu(true);
        pAction->setStatusTip(App::CommandPrompt(command.nId));
        pAction->setToolTip(App::CommandTooltip(command.nId));
        if (command.pszButtonText) {
            pAction->setIconText(App::Translate(command.pszButtonText));
        }
        // Only commands with a checked-state function are checkable; UpdateCommandUI sets their
        // state from it.
        pAction->setCheckable(command.fnChecked != nullptr);
        // The id is captured by value, so every action runs its own command through OnCommand,
        // which ignores it while another command runs.
        connect(pAction, &QAction::triggered, this, [this, nId = command.nId] { OnCommand(nId); });
        m_mapActions[command.nId] = pAction;
        // Every shortcut works wherever the focus is in the window, also for the commands that
        // only the context menu lists.
        addAction(pAction);
    }
    // Each undo, redo or new step moves the index, so the step names and the enabled states of
    // Undo and Redo follow it.
    connect(m_pUndoStack.get(), &QUndoStack::indexChanged, this, [this] {
        UpdateUndoTexts();
        UpdateCommandUI();
    });
    connect(m_pUndoStack.get(), &QUndoStack::cleanChanged, this, &CMainFrame::UpdateUndoTexts);
    // Sets the texts once now, because no signal has fired yet for the empty stack.
    UpdateUndoTexts();
}

void CMainFrame::CreateMenus() {
    // The Open Recent menu has to exist before the loop below puts it into its popup.
    CreateRecentMenu();
    for (const Ui::tagMENU_BAR_POPUP& popup : Ui::kMenuBar) {
        QMenu* pMenu = menuBar()->addMenu(App::Translate(popup.pszTitle));
        // Besides command ids, a popup's list holds two markers: kSeparator for a separator line
        // and kRecentSubmenu for the place of Open Recent.
        for (const unsigned nId : popup.arrIds) {
            if (nId == Ui::kSeparator) {
                pMenu->addSeparator();
            } else if (nId == Ui::kRecentSubmenu) {
                pMenu->addMenu(m_pRecentMenu);
            } else {
                pMenu->addAction(Action(nId));
            }
        }
        // States are worked out again just before each popup opens, so an opened menu always shows
        // the current ones.
        connect(pMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
    }

    m_pAddFilesMenu = new QMenu(this);
    m_pAddFilesMenu->setObjectName(QStringLiteral("addFilesMenu"));
    for (const unsigned nId : Ui::kAddFilesMenu) {
        if (nId == Ui::kSeparator) {
            m_pAddFilesMenu->addSeparator();
        } else {
            m_pAddFilesMenu->addAction(Action(nId));
        }
    }
    connect(m_pAddFilesMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
}

void CMainFrame::CreateToolBar() {
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("toolBar"));
    m_pToolBar->setMovable(false);
    m_pToolBar->setFloatable(false);
    m_pToolBar->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    for (const unsigned nId : Ui::kToolBar) {
        if (nId == Ui::kSeparator) {
            m_pToolBar->addSeparator();
            continue;
        }
        // Buttons of our own, so that the style of each (text or not) stays as set.
        auto* pButton = new QToolButton(m_pToolBar);
        pButton->setDefaultAction(Action(nId));
        pButton->setAutoRaise(true);
        pButton->setIconSize(m_pToolBar->iconSize());
        // Find is dereferenced without a check, so every id in kToolBar must be in the command
        // table.
        pButton->setToolButtonStyle(Ui::CCommandTable::Find(nId)->pszButtonText
                                        ? Qt::ToolButtonTextBesideIcon
                                        : Qt::ToolButtonIconOnly);
        if (nId == App::ID_ADD_FILES) {
            pButton->setMenu(m_pAddFilesMenu);
            // With MenuButtonPopup, the button itself runs Add Files and its arrow opens the
            // drop-down.
            pButton->setPopupMode(QToolButton::MenuButtonPopup);
        }
        m_pToolBar->addWidget(pButton);
        m_mapToolButtons[nId] = pButton;
    }
    // The filter field always comes last, after a separator that follows the command buttons.
    m_pToolBar->addSeparator();
    m_pFilterField = new CFilterField(m_pToolBar);
    m_pToolBar->addWidget(m_pFilterField);
}

void CMainFrame::UpdateCommandUI() {
    if (!m_pView) {
        return;
    }
    for (const Ui::tagCOMMAND& command : Ui::CCommandTable::Commands()) {
        QAction* pAction = Action(command.nId);
        if (command.fnChecked) {
            pAction->setChecked(command.fnChecked(*this));
        }
        // The rule that reads the rows is used when the table gives one; otherwise the window rule
        // is called, so every command needs one of the two.
        pAction->setEnabled(command.fnRowsRule ? command.fnRowsRule(m_rows)
                                               : command.fnWindowRule(*this));
    }
}

void CMainFrame::UndoRedo(bool bUndo) {
    if (bUndo) {
        m_pUndoStack->undo();
    } else {
        m_pUndoStack->redo();
    }
    // A negative current row means the restored rows have none, and then nothing is scrolled.
    const int nRow = m_rows.GetCurrentRow();
    if (nRow >= 0) {
        m_pView->EnsureRowVisible(nRow);
    }
}

void CMainFrame::UpdateUndoTexts() {
    // The menus show the shortcuts after the texts.
    const QString strUndo = m_pUndoStack->undoText();
    // With no step to undo, the table's plain text comes back; with a step named "Add Files", the
    // text reads "&Undo Add Files".
    Action(App::ID_EDIT_UNDO)
        ->setText(strUndo.isEmpty()
                      ? Ui::CommandText(*Ui::CCommandTable::Find(App::ID_EDIT_UNDO))
                      : QCoreApplication::translate("Corvalen", "&Undo %1").arg(strUndo));
    const QString strRedo = m_pUndoStack->redoText();
    Action(App::ID_EDIT_REDO)
        ->setText(strRedo.isEmpty()
                      ? Ui::CommandText(*Ui::CCommandTable::Find(App::ID_EDIT_REDO))
                      : QCoreApplication::translate("Corvalen", "&Redo %1").arg(strRedo));
}
