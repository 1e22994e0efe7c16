/*
 * Turns an item's recorded size and modification time, counted in 100 ns ticks, into platform file
 * facts, with seconds shifted from the 1601 epoch to the 1970 one.
 */
#include "sync/SourceFacts.h"

#include "platform/FileTime.h"
#include "synclist/AssocData.h"

namespace {
constexpr quint64 kTicksPerSecond = 10'000'000; // file times count 100 ns ticks
} // namespace

Platform::tagFILE_FACTS SourceFactsOfItem(const CFileAssocData& item) {
    Platform::tagFILE_FACTS facts;
    facts.eKind = Platform::EFileKind::Regular;
    facts.nSize = item.m_nSize;
    facts.modified.nSeconds =
        static_cast<qint64>(item.m_ftModified / kTicksPerSecond) - Platform::kSecondsFrom1601To1970;
    // The leftover ticks become nanoseconds: 12,345,678 ticks give 1 second and 234,567,800 ns.
    facts.modified.nNanoseconds = static_cast<qint64>(item.m_ftModified % kTicksPerSecond) * 100;
    return facts;
}
