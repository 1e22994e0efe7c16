#pragma once

#include <QIcon>

// The one place where the window's pictures are loaded: the desktop theme's icon when the theme
// has one, else the program's own drawing from its resources.
namespace Ui {

enum class EIcon {
    NewFolder,
    AddFiles,
    Remove,
    Cut,
    Copy,
    Paste,
    MoveUp,
    MoveDown,
    Properties,
    Play,
    Sync,
    // Row images of the file view: a folder, a file with a note, the arrow of the row in work,
    // and a file whose file is missing (greyed, with a red cross).
    Folder,
    AudioFile,
    Arrow,
    MissingFile,
    NewList,
    OpenList,
    SaveList,
    SaveListAs,
    CreatePlaylist,
    Undo,
    Redo,
    AddFolder,
    Application,
    Count
};

// The icon of `eIcon`; loaded once and kept until the application object goes.
QIcon LoadIcon(EIcon eIcon);

} // namespace Ui
