#pragma once

#include "synclist/AddFiles.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Finding the audio files of a folder, for adding a whole folder to the list.

// What WalkAudioFiles found.
struct tagFOLDER_FILES {
    QStringList arrFiles;            // the audio files, in path order
    QList<tagADD_FAILURE> arrFailed; // folders that could not be read, with the system's reason,
                                     // and audio files and folders whose name is not valid UTF-8
    bool bCancelled = false;         // stopped by `cancelled`; the files found before stay
};

// Every audio file (a name that ClassifyPath calls kPathAudio) under `folder`, at any depth, in
// path order: a folder's own files first, then each subfolder's files in turn, names in the
// order a file manager shows them (QCollator numeric mode, letter case ignored: "2" before
// "10"). Only regular files count, also through a symbolic link; symbolic links to folders are
// not followed, so a link cannot lead the walk in a circle or out of the folder. Hidden entries
// (names starting with ".") are passed over, as the file manager hides them; playlists are
// not files to add here. A folder that cannot be read is noted and passed over; so is an audio
// file or a folder whose name is not valid UTF-8 (Platform::IsTextName), which no text opens.
// `cancelled`, when given, is asked once per folder with the number of audio files found so far;
// true stops the walk.
tagFOLDER_FILES WalkAudioFiles(const QString& folder,
                               const std::function<bool(qsizetype found)>& cancelled = {});
