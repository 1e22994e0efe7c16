#pragma once

#include <QString>

#include <functional>
#include <utility>

// Handing files to other programs of the desktop. Programs are started through Qt's URL
// opening and D-Bus, with URLs and argument lists, never through a shell.
namespace Platform {

// Opens the file at `strPath` with the application the user associated with its type.
// False when no application could be started for it.
bool OpenWithAssociatedApplication(const QString& strPath);

// Called with the folder's path when neither the file manager nor opening the folder worked.
using FnFolderNotShown = std::function<void(const QString& strFolder)>;

// Asks the desktop's file manager (D-Bus org.freedesktop.FileManager1.ShowItems) to show the
// file at `strPath` selected; when no file manager answers, opens the folder that holds the
// file instead. The answer comes later, from the event loop: when the folder could not be
// opened either, `fnNotShown` is called then.
void ShowInFileManager(const QString& strPath, const FnFolderNotShown& fnNotShown);

// The calls above, replaceable so that tests record them instead of starting programs. An empty
// member stands for the desktop's own behaviour.
struct tagDESKTOP_CALLS {
    std::function<bool(const QString&)> fnOpen;
    std::function<void(const QString&, const FnFolderNotShown&)> fnShowInFileManager;
};

// Puts `calls` in place and returns the calls that were in place before.
tagDESKTOP_CALLS SetDesktopCalls(tagDESKTOP_CALLS calls);

class CDesktopCallsGuard {
public:
    explicit CDesktopCallsGuard(tagDESKTOP_CALLS calls)
        : m_previous(SetDesktopCalls(std::move(calls))) {}
    ~CDesktopCallsGuard() { SetDesktopCalls(std::move(m_previous)); }
    CDesktopCallsGuard(const CDesktopCallsGuard&) = delete;
    CDesktopCallsGuard& operator=(const CDesktopCallsGuard&) = delete;

private:
    tagDESKTOP_CALLS m_previous;
};

} // namespace Platform
