#pragma once

// Where the program keeps its settings, and the names and defaults of the values.
namespace App::Settings {

inline constexpr const char* kOrganization = "Meltharon";
inline constexpr const char* kApplication = "Corvalen";
inline constexpr const char* kGroup = "Settings";

inline constexpr const char* kLegacyCodePage = "LegacyCodePage";
inline constexpr const char* kCreateArtistFolder = "CreateArtistFolder";
inline constexpr const char* kCreateAlbumFolder = "CreateAlbumFolder";
inline constexpr const char* kColumnsOrder = "ColumnsOrder";

} // namespace App::Settings
