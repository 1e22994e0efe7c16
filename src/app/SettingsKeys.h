#pragma once

// Where the program keeps its settings, and the names and defaults of the values.
namespace App::Settings {

inline constexpr const char* kOrganization = "Meltharon";
inline constexpr const char* kApplication = "Corvalen";
inline constexpr const char* kGroup = "Settings";

inline constexpr const char* kLegacyCodePage = "LegacyCodePage";
inline constexpr const char* kCreateArtistFolder = "CreateArtistFolder";
inline constexpr const char* kCreateAlbumFolder = "CreateAlbumFolder";
inline constexpr const char* kKeepFolderStructure = "KeepFolderStructure";
inline constexpr const char* kColumnsOrder = "ColumnsOrder";

// The lists of Open Recent, most recent first: full paths.
inline constexpr const char* kRecentLists = "RecentLists";
// The file the window's list came from (empty: untitled) and whether it had unsaved changes,
// kept with the default list so that the next start goes on where this one ended.
inline constexpr const char* kListFile = "ListFile";
inline constexpr const char* kListModified = "ListModified";
// Where the user was in the last lists (collapsed folders, selection, top row), by the list's
// file path (ui/fileview/ViewState.h).
inline constexpr const char* kListViewStates = "ListViewStates";

// Whether a sync writes portable names (1, the default) or the names as the list holds them.
inline constexpr const char* kPortableNames = "PortableNames";
inline constexpr bool kDefaultPortableNames = true;
// Whether a sync writes playlists onto the destination (1) or not (0, the default).
inline constexpr const char* kWritePlaylists = "WritePlaylists";
inline constexpr bool kDefaultWritePlaylists = false;
// Whether a sync leaves out the files whose source is missing (1) or stops at them (0, the
// default).
inline constexpr const char* kSkipMissing = "SkipMissing";
inline constexpr bool kDefaultSkipMissing = false;
// The destinations last synced to, most recent first: an array of records with the list's file
// path (empty for the window's unsaved default list), the folder and the file system it was on
// (Platform::VolumeIdentity; missing in records written before it was kept).
inline constexpr const char* kSyncDestinations = "SyncDestinations";
inline constexpr const char* kSyncDestinationList = "List";
inline constexpr const char* kSyncDestinationFolder = "Destination";
inline constexpr const char* kSyncDestinationVolume = "Volume";
// The conversion chosen for each destination folder: a group holding, under the folder's
// percent-encoded path, the text forms of the target, quality and kept formats
// (Convert::TargetText, QualityText, KeptFormatsText).
inline constexpr const char* kSyncConvert = "SyncConvert";

// The settings of each device synced to (app/DeviceProfiles.h), in a group per device named by
// its key (Platform::DeviceKey, percent-encoded): the preset it follows (its key; empty: the
// user's own), PortableNames and WritePlaylists as above, and these.
inline constexpr const char* kDeviceProfiles = "DeviceProfiles";
inline constexpr const char* kProfilePreset = "Preset";
inline constexpr const char* kProfileAsciiNames = "AsciiNames";
inline constexpr const char* kProfilePlayOrder = "KeepPlayOrder";
// 0 none, 1 a folder image, 2 embedded, 3 both (App::ECoverPlace).
inline constexpr const char* kProfileCovers = "Covers";
inline constexpr const char* kProfileCoverFile = "CoverFile";
inline constexpr const char* kProfileCoverSize = "CoverSize";
inline constexpr const char* kProfileFormats = "Formats";

} // namespace App::Settings
