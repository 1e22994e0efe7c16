/*
 * Opens files and shows them in the file manager through a table of replaceable calls kept in one
 * function-local static, falling back to the desktop's own behaviour for each empty member.
 * ShowInFileManager asks FileManager1 on the session bus without blocking. When no session bus is
 * connected, or the reply is an error, it opens the containing folder with QDesktopServices
 * instead. Only when that also fails is the caller's callback run. SetDesktopCalls swaps the
 * table; the guard in the header puts the earlier table back.
 */
#include "platform/desktop/DesktopServices.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace Platform {
namespace {

tagDESKTOP_CALLS& Calls() {
    static tagDESKTOP_CALLS calls;
    return calls;
}

bool OpenLocalPath(const QString& strPath) {
    // fromLocalFile keeps "#", "?" and "%" in a name as part of the path.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(strPath));
}

void OpenContainingFolder(const QString& strPath, const FnFolderNotShown& fnNotShown) {
    const QString strFolder = QFileInfo(strPath).absolutePath();
    // An empty fnNotShown lets a failure pass without a word.
    if (!OpenLocalPath(strFolder) && fnNotShown) {
        fnNotShown(strFolder);
    }
}

} // namespace

bool OpenWithAssociatedApplication(const QString& strPath) {
    if (Calls().fnOpen) {
        return Calls().fnOpen(strPath);
    }
    return OpenLocalPath(strPath);
}

void ShowInFileManager(const QString& strPath, const FnFolderNotShown& fnNotShown) {
    if (Calls().fnShowInFileManager) {
        Calls().fnShowInFileManager(strPath, fnNotShown);
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    // With no session bus the fallback runs at once, before ShowInFileManager returns, rather than
    // from the event loop.
    if (!bus.isConnected()) {
        OpenContainingFolder(strPath, fnNotShown);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        u"org.freedesktop.FileManager1"_qs, u"/org/freedesktop/FileManager1"_qs,
        u"org.freedesktop.FileManager1"_qs, u"ShowItems"_qs);
    // ShowItems takes a list of file URIs and a startup id; the id is left empty.
    call << QStringList{QUrl::fromLocalFile(strPath).toString()} << QString();
    // Asynchronous: starting a file manager through D-Bus activation can take seconds, and the
    // window must not freeze meanwhile.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    // The lambda holds its own copies of the path and callback, since the caller's may be gone by
    // the time the reply arrives.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [strPath, fnNotShown](QDBusPendingCallWatcher* finished) {
                         if (finished->isError()) {
                             OpenContainingFolder(strPath, fnNotShown);
                         }
                         // deleteLater, not delete, because the watcher is still emitting finished
                         // when this runs.
                         finished->deleteLater();
                     });
}

tagDESKTOP_CALLS SetDesktopCalls(tagDESKTOP_CALLS calls) {
    // After the swap, `calls` holds the previous table, which is returned by value.
    std::swap(Calls(), calls);
    return calls;
}

} // namespace Platform
