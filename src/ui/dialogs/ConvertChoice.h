#pragma once

#include "convert/ConvertSettings.h"

#include <QString>

// What the window remembers of the conversion chosen for each destination: a player that
// cannot play FLAC keeps its conversion, a phone that can keeps none. Kept by the destination
// folder's path.
namespace Ui {

// The conversion last chosen for `destination`; none (nothing converted) for a folder never
// synced with one.
Convert::tagCONVERT_SETTINGS LoadConvertChoice(const QString& destination);

// Whether a conversion was chosen for `destination` before (none counts as a choice).
bool HasConvertChoice(const QString& destination);

// Keeps `settings` as the conversion of `destination`.
void SaveConvertChoice(const QString& destination, const Convert::tagCONVERT_SETTINGS& settings);

} // namespace Ui
