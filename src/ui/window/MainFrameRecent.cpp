/*
 * Keeps the list of recently opened list paths in the settings section and mirrors it in the Open
 * Recent submenu. Each change reads the stored list, edits it, writes it back and then rebuilds
 * the menu, so windows that share the settings see the same list. CreateRecentMenu must run before
 * the other methods here, because they reach m_pRecentMenu and the slot actions it registers.
 */
#include "ui/window/MainFrame.h"

#include "app/CommandIds.h"
#include "app/Messages.h"
#include "app/SettingsKeys.h"
#include "app/SettingsSection.h"
#include "app/StringTable.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

void WriteRecentLists(const QStringList& arrPaths) {
    App::CSettingsSection().setValue(QString::fromLatin1(App::Settings::kRecentLists), arrPaths);
}

} // namespace

QStringList CMainFrame::RecentLists() {
    QStringList arrPaths = App::CSettingsSection()
                               .value(QString::fromLatin1(App::Settings::kRecentLists))
                               .toStringList();
    // Empty strings stored in the settings are dropped before the cap, so they never take a menu
    // slot.
    arrPaths.removeAll(QString());
    return arrPaths.mid(0, static_cast<qsizetype>(App::kRecentListCount));
}

void CMainFrame::CreateRecentMenu() {
    m_pRecentMenu = new QMenu(QCoreApplication::translate("Corvalen", "Open &Recent"), this);
    m_pRecentMenu->setObjectName(QStringLiteral("recentMenu"));
    // One action per slot, registered in m_mapActions so that Action(id) finds it later; the slots
    // are shown or hidden but never removed.
    for (unsigned nId = App::ID_FILE_RECENT_FIRST; nId <= App::ID_FILE_RECENT_LAST; ++nId) {
        auto* pAction = new QAction(this);
        pAction->setObjectName(QStringLiteral("command%1").arg(nId));
        pAction->setData(nId);
        connect(pAction, &QAction::triggered, this, [this, nId] { OnCommand(nId); });
        m_mapActions[nId] = pAction;
        m_pRecentMenu->addAction(pAction);
    }
    m_pRecentMenu->addSeparator();
    m_pRecentMenu->addAction(Action(App::ID_FILE_CLEAR_RECENT));
    // Another window of the program may have changed the lists meanwhile.
    connect(m_pRecentMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateRecentMenu);
    UpdateRecentMenu();
}

void CMainFrame::UpdateRecentMenu() {
    const QStringList arrPaths = RecentLists();
    for (unsigned nIndex = 0; nIndex < App::kRecentListCount; ++nIndex) {
        QAction* pAction = Action(App::ID_FILE_RECENT_FIRST + nIndex);
        // Slots past the end of the list are hidden: with 3 paths, slots 0 to 2 show and the rest
        // are hidden.
        const bool bUsed = nIndex < static_cast<unsigned>(arrPaths.size());
        pAction->setVisible(bUsed);
        if (bUsed) {
            const QString strPath = QDir::toNativeSeparators(arrPaths[nIndex]);
            // The number is the entry's mnemonic; an "&" of the path is shown as it is.
            pAction->setText(QStringLiteral("&%1 %2").arg(
                QString::number(nIndex + 1), QString(strPath).replace(u'&', QStringLiteral("&&"))));
            pAction->setStatusTip(strPath);
        }
    }
    // With no paths the whole submenu entry is greyed out rather than opening empty.
    m_pRecentMenu->menuAction()->setEnabled(!arrPaths.isEmpty());
}

void CMainFrame::AddRecentList(const QString& strPath) {
    QStringList arrPaths = RecentLists();
    // Removing first moves an existing path to the front instead of duplicating it: adding B to
    // [A, B, C] gives [B, A, C]. The match is an exact string comparison.
    arrPaths.removeAll(strPath);
    arrPaths.prepend(strPath);
    WriteRecentLists(arrPaths.mid(0, static_cast<qsizetype>(App::kRecentListCount)));
    UpdateRecentMenu();
}

void CMainFrame::RemoveRecentList(const QString& strPath) {
    QStringList arrPaths = RecentLists();
    arrPaths.removeAll(strPath);
    WriteRecentLists(arrPaths);
    UpdateRecentMenu();
}

void CMainFrame::ClearRecentLists() {
    WriteRecentLists({});
    UpdateRecentMenu();
}

void CMainFrame::OpenRecentList(unsigned nIndex) {
    const QStringList arrPaths = RecentLists();
    // The list may have shrunk since the menu was shown, so an index past its end does nothing.
    if (nIndex >= static_cast<unsigned>(arrPaths.size())) {
        return;
    }
    const QString strPath = arrPaths[nIndex];
    // A path that no longer exists is reported and dropped from the list, so it does not reappear.
    if (!QFileInfo::exists(strPath)) {
        App::ShowMessage(App::IDS_FAILED_TO_LOAD, App::EMessageIcon::Error,
                         App::EMessageButtons::Ok, {QDir::toNativeSeparators(strPath)});
        RemoveRecentList(strPath);
        return;
    }
    if (MaySaveChanges()) {
        OpenList(strPath);
    }
}
