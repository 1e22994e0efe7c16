#pragma once

#include "app/SyncOptions.h"
#include "convert/ConvertDecision.h"

#include <QString>
#include <QtGlobal>

class CAssocData;
class CFileAssocData;

// Which files of a sync list a sync converts, and the names and sizes the converted files get.

// The format of a file item's content, as the readers found it when the item was read
// (Unknown when they did not know it, or the item was read without its contents).
Tags::EAudioFormat ItemAudioFormat(const CFileAssocData& item);

// Whether `item` is converted under options.convert, and into what; nothing for a folder.
Convert::tagCONVERT_DECISION ItemConversion(const CAssocData& item, const tagSYNC_OPTIONS& options);

// The name a sync writes `item` under, before it is made one path component
// (DestinationComponent): its own, or for a converted file the same with the target's
// extension in place of its own ("Song.flac" becomes "Song.mp3", "Song" becomes "Song.mp3").
QString SyncedItemName(const CAssocData& item, const tagSYNC_OPTIONS& options);

// The size a converted file of `item` is expected to have (Convert::EstimateConvertedSize from
// its length, a second more for the length's rounding down).
quint64 EstimateConvertedItemSize(const CFileAssocData& item, const tagSYNC_OPTIONS& options);
