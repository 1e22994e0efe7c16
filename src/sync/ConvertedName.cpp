/*
 * Finds a file item's format by matching its stored label against a fixed list of formats, and
 * lets Convert::DecideConversion decide from that format and the sync's convert options.
 * SyncedItemName swaps in the target's extension only when that decision converts. Folders and a
 * None target skip the decision and get the value-initialised one.
 */
#include "sync/ConvertedName.h"

#include "convert/SizeEstimate.h"
#include "synclist/AssocData.h"

namespace {

// Only these formats are recognised; a label that matches none of them gives Unknown.
constexpr Tags::EAudioFormat kFormats[] = {Tags::EAudioFormat::Mp3,    Tags::EAudioFormat::Flac,
                                           Tags::EAudioFormat::Vorbis, Tags::EAudioFormat::Opus,
                                           Tags::EAudioFormat::Aac,    Tags::EAudioFormat::Alac};

} // namespace

Tags::EAudioFormat ItemAudioFormat(const CFileAssocData& item) {
    for (const Tags::EAudioFormat format : kFormats) {
        // An exact, case-sensitive comparison with each label in turn; the first match wins.
        if (item.m_strFormat == Tags::AudioFormatLabel(format)) {
            return format;
        }
    }
    return Tags::EAudioFormat::Unknown;
}

Convert::tagCONVERT_DECISION ItemConversion(const CAssocData& item,
                                            const tagSYNC_OPTIONS& options) {
    if (options.convert.eTarget == Convert::ETargetFormat::None || !item.IsFile()) {
        return {};
    }
    return Convert::DecideConversion(ItemAudioFormat(static_cast<const CFileAssocData&>(item)),
                                     options.convert);
}

QString SyncedItemName(const CAssocData& item, const tagSYNC_OPTIONS& options) {
    const QString name = ItemName(item);
    const Convert::tagCONVERT_DECISION decision = ItemConversion(item, options);
    if (!decision.bConvert) {
        return name;
    }
    // A leading dot starts a hidden name, not an extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    // Worked cases: "Song.flac" (dot at 4) gives "Song.mp3"; ".hidden" (dot at 0) keeps the whole
    // name and gives ".hidden.mp3"; "Song" (no dot, -1) gives "Song.mp3".
    const QString stem = dot > 0 ? name.left(dot) : name;
    return stem + u'.' + decision.strExtension;
}

quint64 EstimateConvertedItemSize(const CFileAssocData& item, const tagSYNC_OPTIONS& options) {
    return Convert::EstimateConvertedSize(static_cast<double>(item.m_nLength) + 1.0,
                                          options.convert);
}
