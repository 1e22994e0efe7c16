#include "ui/window/IconLoader.h"

#include <QCoreApplication>
#include <QString>

#include <array>

// The resources live in a static library, whose object files the linker keeps only when they
// are referenced; this reference keeps the icons in every program that loads one.
static void InitIconResources() {
    Q_INIT_RESOURCE(corvalen);
}

namespace Ui {

namespace {

struct tagICON_SOURCE {
    const char* pszThemeName; // null: the program's own drawing only
    const char* pszResource;
};

// In the order of EIcon.
constexpr std::array<tagICON_SOURCE, static_cast<size_t>(EIcon::Count)> kSources{{
    {"folder-new", "new-folder.svg"},
    {"list-add", "add-file.svg"},
    {"list-remove", "remove.svg"},
    {"edit-cut", "cut.svg"},
    {"edit-copy", "copy.svg"},
    {"edit-paste", "paste.svg"},
    {"go-up", "move-up.svg"},
    {"go-down", "move-down.svg"},
    {"document-properties", "properties.svg"},
    {"media-playback-start", "play.svg"},
    // The two green arrows are the program's own mark; no theme icon says the same.
    {nullptr, "sync.svg"},
    {"folder", "folder.svg"},
    {"audio-x-generic", "audio-file.svg"},
    {nullptr, "arrow.svg"},
    // Our own drawing in every theme: it must stand apart from the theme's audio file icon.
    {nullptr, "missing-file.svg"},
    {"document-new", "new-list.svg"},
    {"document-open", "open-list.svg"},
    {"document-save", "save-list.svg"},
    {"document-save-as", "save-list.svg"},
    {nullptr, "create-playlist.svg"},
    {"edit-undo", "undo.svg"},
    {"edit-redo", "redo.svg"},
    // The theme's folder-new and list-add already stand for New Folder and Add File(s) here.
    {nullptr, "add-folder.svg"},
    {"corvalen", "corvalen.svg"},
}};

using IconCache = std::array<QIcon, static_cast<size_t>(EIcon::Count)>;

IconCache& Cache() {
    static IconCache cache;
    return cache;
}

// Icons hold engines from plugins that go with the application object, so the cache is
// emptied when that object is destroyed rather than at static destruction.
void ClearCache() {
    Cache().fill(QIcon());
}

QIcon MakeIcon(EIcon eIcon) {
    const tagICON_SOURCE& source = kSources[static_cast<size_t>(eIcon)];
    const QIcon own(QStringLiteral(":/icons/") + QLatin1String(source.pszResource));
    if (!source.pszThemeName) {
        return own;
    }
    return QIcon::fromTheme(QLatin1String(source.pszThemeName), own);
}

} // namespace

QIcon LoadIcon(EIcon eIcon) {
    const auto nIndex = static_cast<size_t>(eIcon);
    if (nIndex >= Cache().size()) {
        return {};
    }
    static const bool bPrepared = [] {
        InitIconResources();
        qAddPostRoutine(ClearCache);
        return true;
    }();
    Q_UNUSED(bPrepared);
    QIcon& icon = Cache()[nIndex];
    if (icon.isNull()) {
        icon = MakeIcon(eIcon);
    }
    return icon;
}

} // namespace Ui
