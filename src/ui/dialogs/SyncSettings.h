#pragma once

#include "app/Messages.h"

#include <QString>

// What the window remembers between syncs: the portable-names, playlists and skip-missing
// options and the
// destination last used for each list. A list is named by its file path; an empty path is the
// window's unsaved default list.
namespace Ui {

// The choice the Sync dialog opens with for the list at `strListPath`: its last destination
// (or, for a list never synced, the last destination of any list) with the file system it was
// on and the conversion last chosen for that destination (ConvertChoice.h), portable names,
// playlists and skipping missing files as last chosen, every file copied again
// off (that choice is made anew for each sync), and the list's path (which names the destination's
// playlist). Where the settings of the destination's device are remembered (its profile, by
// Platform::DeviceKey), its options and preset are those. The caller adds the prompt and the
// plan function.
App::tagSYNC_CHOICE LoadSyncChoice(const QString& strListPath);

// Keeps `choice`'s destination, with the file system that holds it now, as the last one of the
// list at `strListPath`, its conversion as that destination's, and its portable-names,
// playlists and skip-missing options for the next sync; the options a device profile holds are
// remembered for the destination's device, under the chosen preset when they are still the
// preset's.
void SaveSyncChoice(const QString& strListPath, const App::tagSYNC_CHOICE& choice);

} // namespace Ui
