/*
 * Reads, checks and writes the JSON record a sync keeps at the destination's root, listing, for
 * each list, the files it wrote with their size and time, and optionally their source's facts and
 * conversion. ParseReadableSections checks the version and the "lists" array, then hands each
 * section to ParseList, which checks each entry through ParseFile and ParseSource; sections that
 * fail are dropped, and the result says whether any did. ParseSyncManifest keeps nothing when any
 * part fails, while ReadSyncManifest keeps the readable sections and reports Unreadable.
 * SyncManifestJson writes the form these parsers read, and IsAsRecorded and IsUnchangedByRecord
 * compare a recorded file with the current facts of its target and source.
 */
#include "sync/SyncManifest.h"

#include "platform/FolderEntries.h"
#include "platform/FolderHandle.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cerrno>
#include <cstdlib>

namespace {

// Written into every record, so that a record of a later form is not read as this one. The
// first form named each section by the list's file name alone.
constexpr int kManifestVersion = 2;
// Records of this version, and sections without "path", are read as name-only (bNameOnly).
constexpr int kNameOnlyVersion = 1;
constexpr qint64 kNanosecondsPerSecond = 1000000000;
// The largest whole number a JSON number holds exactly.
constexpr qint64 kMaxExactNumber = qint64{1} << 53;

// A whole number in [nMin, nMax], or -1 with `bOk` false.
qint64 WholeNumber(const QJsonValue& value, qint64 nMin, qint64 nMax, bool& bOk) {
    // toInteger returns the default unless the number is a whole number, and a non-number gets it
    // too, so both fall below nMin and fail the range check; for example, 2.5 gives nMin - 1.
    const qint64 nValue = value.isDouble() ? value.toInteger(nMin - 1) : nMin - 1;
    if (nValue < nMin || nValue > nMax) {
        // bOk is only ever cleared, never set, so several fields can share one flag and any bad
        // field fails the whole entry.
        bOk = false;
    }
    return nValue;
}

// A file is [path, size, seconds, nanoseconds]: an array per file reads several times faster
// than an object with named fields, and a record holds thousands. Its source is
// [size, seconds, nanoseconds] at the same place of the section's "sources", or null.
bool ParseFile(const QJsonValue& value, tagMANIFEST_FILE* pFile) {
    const QJsonArray fields = value.toArray();
    if (!value.isArray() || fields.size() != 4 || !fields[0].isString() ||
        !IsManifestPath(fields[0].toString())) {
        return false;
    }
    bool bOk = true;
    pFile->strPath = fields[0].toString();
    // The range starting at 0 keeps a value that passes non-negative before the unsigned cast; a
    // failed value (-1) is stored, but bOk rejects the entry.
    pFile->nSize = static_cast<quint64>(WholeNumber(fields[1], 0, kMaxExactNumber, bOk));
    // Seconds may be negative: times before the epoch are kept.
    pFile->modified.nSeconds = WholeNumber(fields[2], -kMaxExactNumber, kMaxExactNumber, bOk);
    pFile->modified.nNanoseconds = WholeNumber(fields[3], 0, kNanosecondsPerSecond - 1, bOk);
    return bOk;
}

bool ParseSource(const QJsonValue& value, tagMANIFEST_FILE* pFile) {
    // Null means the source's facts are unknown; the file is left as it is and the entry is still
    // valid.
    if (value.isNull()) {
        return true;
    }
    const QJsonArray fields = value.toArray();
    if (!value.isArray() || fields.size() != 3) {
        return false;
    }
    bool bOk = true;
    // This is set before the fields are checked; on failure the whole section is discarded anyway.
    pFile->bSourceKnown = true;
    pFile->nSourceSize = static_cast<quint64>(WholeNumber(fields[0], 0, kMaxExactNumber, bOk));
    pFile->sourceModified.nSeconds = WholeNumber(fields[1], -kMaxExactNumber, kMaxExactNumber, bOk);
    pFile->sourceModified.nNanoseconds = WholeNumber(fields[2], 0, kNanosecondsPerSecond - 1, bOk);
    return bOk;
}

bool ParseList(const QJsonValue& value, int nVersion, tagMANIFEST_LIST* pList) {
    const QJsonObject object = value.toObject();
    const QJsonValue name = object.value(u"list");
    const QJsonValue path = object.value(u"path");
    const QJsonValue files = object.value(u"files");
    // The list's name and the files array are required in every form; "path" is checked below,
    // once the form is known.
    if (!value.isObject() || !name.isString() || !files.isArray()) {
        return false;
    }
    // A section of the current form without a path was kept from a record of the first form.
    pList->bNameOnly = nVersion == kNameOnlyVersion || path.isUndefined();
    // In the current form a present "path" must be a string; any other type rejects the section.
    if (!pList->bNameOnly && !path.isString()) {
        return false;
    }
    pList->strListName = name.toString();
    pList->strListPath = pList->bNameOnly ? QString() : path.toString();
    const QJsonArray arrFiles = files.toArray();
    const QJsonValue sources = object.value(u"sources");
    const QJsonArray arrSources = sources.toArray();
    // "sources" may be absent, but when present it must run parallel to "files": 3 files with 2
    // sources reject the section.
    if (!sources.isUndefined() && (!sources.isArray() || arrSources.size() != arrFiles.size())) {
        return false;
    }
    const QJsonValue conversions = object.value(u"conversions");
    const QJsonArray arrConversions = conversions.toArray();
    if (!conversions.isUndefined() &&
        (!conversions.isArray() || arrConversions.size() != arrFiles.size())) {
        return false;
    }
    // Entries are filled in place; a section that fails part way is left half filled, and
    // ParseReadableSections then drops it.
    pList->arrFiles.resize(static_cast<size_t>(arrFiles.size()));
    for (qsizetype i = 0; i < arrFiles.size(); ++i) {
        tagMANIFEST_FILE& file = pList->arrFiles[static_cast<size_t>(i)];
        // An empty sources array here means the key was absent, or there are no files at all,
        // since the sizes matched.
        if (!ParseFile(arrFiles[i], &file) ||
            (!arrSources.isEmpty() && !ParseSource(arrSources[i], &file))) {
            return false;
        }
        if (!arrConversions.isEmpty()) {
            // Each conversion must be a string, though it may be empty.
            if (!arrConversions[i].isString()) {
                return false;
            }
            file.strConversion = arrConversions[i].toString();
        }
    }
    return true;
}

// Whether `time` lies a whole number of hours, 1 to 14, from `other` (within FAT's two
// seconds): how far the times of FAT or exFAT move when it is mounted under another time zone.
bool IsTimeZoneShift(const Platform::tagFILE_TIME& time, const Platform::tagFILE_TIME& other) {
    constexpr qint64 kSecondsPerHour = 3600;
    constexpr qint64 kMaxHours = 14;
    // For example, a time of 10:00:00 against one of 13:00:01 is 10801 s apart; (10801 + 1800) /
    // 3600 = 3 hours, so the time is moved forward 3 h and compared again.
    const qint64 nApart = std::abs(time.nSeconds - other.nSeconds);
    const qint64 nHours = (nApart + kSecondsPerHour / 2) / kSecondsPerHour;
    // Times less than half an hour apart round to 0 hours and are not counted as a shift.
    if (nHours < 1 || nHours > kMaxHours) {
        return false;
    }
    const Platform::tagFILE_TIME shifted{time.nSeconds + (time.nSeconds < other.nSeconds ? 1 : -1) *
                                                             nHours * kSecondsPerHour,
                                         time.nNanoseconds};
    return Platform::IsSameModificationTime(shifted, other);
}

// The sections of `baJson` that can be read; false when anything of it cannot.
bool ParseReadableSections(const QByteArray& baJson, tagSYNC_MANIFEST* pManifest) {
    *pManifest = {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(baJson, &error);
    const QJsonObject root = document.object();
    const QJsonValue lists = root.value(u"lists");
    // This is -1 when the version is missing or not a whole number, so the check below rejects the
    // record.
    const qint64 nVersion = root.value(u"version").toInteger(-1);
    if (error.error != QJsonParseError::NoError || !document.isObject() ||
        (nVersion != kManifestVersion && nVersion != kNameOnlyVersion) || !lists.isArray()) {
        return false;
    }
    bool bWhole = true;
    // A section that fails is left out while the rest are kept; bWhole reports that something was
    // lost.
    for (const QJsonValue& value : lists.toArray()) {
        tagMANIFEST_LIST list;
        if (ParseList(value, static_cast<int>(nVersion), &list)) {
            pManifest->arrLists.push_back(std::move(list));
        } else {
            bWhole = false;
        }
    }
    return bWhole;
}

} // namespace

QString SyncManifestName() {
    return u".corvalen-sync.json"_qs;
}

QString UnreadableManifestName(int nNumber) {
    // Number 1 gets no suffix; 2 gives ".corvalen-sync.unreadable-2.json".
    return nNumber <= 1 ? u".corvalen-sync.unreadable.json"_qs
                        : u".corvalen-sync.unreadable-%1.json"_qs.arg(nNumber);
}

QString SyncManifestListName(const tagSYNC_OPTIONS& options) {
    // With no "/", lastIndexOf gives -1, so the whole path is the name; an empty path gives an
    // empty name.
    return options.strListPath.mid(options.strListPath.lastIndexOf(u'/') + 1);
}

QString SyncManifestListPath(const tagSYNC_OPTIONS& options) {
    // A relative list path is made absolute against the current directory and cleaned, so two
    // spellings of one file name the same section.
    return options.strListPath.isEmpty()
               ? QString()
               : QDir::cleanPath(QFileInfo(options.strListPath).absoluteFilePath());
}

bool IsManifestPath(const QString& strPath) {
    if (strPath.contains(QChar(u'\0'))) {
        return false;
    }
    // Splitting on "/" makes a leading, trailing or doubled slash an empty part, so only relative
    // paths with no empty, "." or ".." component pass.
    for (const QStringView part : QStringView(strPath).split(u'/')) {
        if (part.isEmpty() || part == u"." || part == u"..") {
            return false;
        }
    }
    return true;
}

bool ParseSyncManifest(const QByteArray& baJson, tagSYNC_MANIFEST* pManifest) {
    // All or nothing: a record with any unreadable part yields an empty manifest here.
    if (!ParseReadableSections(baJson, pManifest)) {
        *pManifest = {};
        return false;
    }
    return true;
}

QByteArray SyncManifestJson(const tagSYNC_MANIFEST& manifest) {
    QJsonArray arrLists;
    for (const tagMANIFEST_LIST& list : manifest.arrLists) {
        QJsonArray arrFiles;
        QJsonArray arrSources;
        QJsonArray arrConversions;
        // Both arrays are built for every file but written only when some entry holds a value,
        // which ParseList accepts as absent.
        bool bAnySource = false;
        bool bAnyConversion = false;
        for (const tagMANIFEST_FILE& file : list.arrFiles) {
            arrFiles.append(QJsonArray{file.strPath, static_cast<qint64>(file.nSize),
                                       file.modified.nSeconds, file.modified.nNanoseconds});
            arrSources.append(file.bSourceKnown
                                  ? QJsonValue(QJsonArray{static_cast<qint64>(file.nSourceSize),
                                                          file.sourceModified.nSeconds,
                                                          file.sourceModified.nNanoseconds})
                                  : QJsonValue(QJsonValue::Null));
            bAnySource = bAnySource || file.bSourceKnown;
            arrConversions.append(file.strConversion);
            bAnyConversion = bAnyConversion || !file.strConversion.isEmpty();
        }
        QJsonObject section{{u"list"_qs, list.strListName}, {u"files"_qs, arrFiles}};
        if (bAnySource) {
            section.insert(u"sources"_qs, arrSources);
        }
        if (bAnyConversion) {
            section.insert(u"conversions"_qs, arrConversions);
        }
        // Name-only sections are written without "path", so on reading path.isUndefined marks them
        // name-only again, under the current version.
        if (!list.bNameOnly) {
            section.insert(u"path"_qs, list.strListPath);
        }
        arrLists.append(section);
    }
    const QJsonObject root{{u"version"_qs, kManifestVersion}, {u"lists"_qs, arrLists}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

tagSYNC_MANIFEST ReadSyncManifest(const Platform::CFolderHandle& root, EManifestState* pState) {
    tagSYNC_MANIFEST manifest;
    QByteArray baJson;
    int nError = 0;
    if (!Platform::ReadEntryBytes(root, SyncManifestName(), kMaxManifestBytes, &baJson, &nError)) {
        // A link, a folder or a FIFO at its name is no record (a sync replaces a link and
        // fails on a folder); a record that is there but cannot be read is one.
        const bool bNoRecord = nError == ENOENT || nError == ELOOP || nError == EINVAL;
        *pState = bNoRecord ? EManifestState::None : EManifestState::Unreadable;
        return manifest;
    }
    *pState = ParseReadableSections(baJson, &manifest) ? EManifestState::Read
                                                       : EManifestState::Unreadable;
    return manifest;
}

bool SetManifestAside(const Platform::CFolderHandle& root, QString* pstrName, int* pnError) {
    constexpr int kNamesToTry = 100;
    int nError = EEXIST;
    // Only a taken name (EEXIST) moves on to the next number, up to 100; any other error stops at
    // once. *pstrName keeps the last name tried.
    for (int nNumber = 1; nNumber <= kNamesToTry && nError == EEXIST; ++nNumber) {
        *pstrName = UnreadableManifestName(nNumber);
        if (Platform::RenameEntryUnlessTaken(root, SyncManifestName(), *pstrName, &nError)) {
            return true;
        }
    }
    // pnError is optional.
    if (pnError) {
        *pnError = nError;
    }
    return false;
}

bool WriteSyncManifest(const Platform::CFolderHandle& root, const tagSYNC_MANIFEST& manifest,
                       int* pnError) {
    return Platform::WriteEntryAtomically(root, SyncManifestName(), SyncManifestJson(manifest),
                                          pnError);
}

bool KeptSourceTime(const tagMANIFEST_FILE& file) {
    // With no source facts there is nothing to compare, so this counts as kept; false means the
    // destination stored the copy under a time other than its source's.
    return !file.bSourceKnown ||
           Platform::IsSameModificationTime(file.modified, file.sourceModified);
}

bool IsAsRecorded(const tagMANIFEST_FILE& file, const Platform::tagFILE_FACTS& target,
                  bool bLocalTimes) {
    if (target.eKind != Platform::EFileKind::Regular || target.nSize != file.nSize) {
        return false;
    }
    // When the recorded time was not the source's, times say nothing and a regular file of the
    // recorded size matches; otherwise the time must match, or with bLocalTimes lie whole hours
    // away (IsTimeZoneShift).
    return !KeptSourceTime(file) ||
           Platform::IsSameModificationTime(target.modified, file.modified) ||
           (bLocalTimes && IsTimeZoneShift(target.modified, file.modified));
}

bool IsUnchangedByRecord(const tagMANIFEST_FILE& file, const Platform::tagFILE_FACTS& source,
                         const Platform::tagFILE_FACTS& target, bool bLocalTimes,
                         const QString& conversion) {
    // All must hold: source facts were recorded, the conversion is the same, the source is still a
    // regular file of the recorded size and time, and the target is as recorded. A source touched
    // since, with unchanged bytes, still fails on its time.
    return file.bSourceKnown && file.strConversion == conversion &&
           source.eKind == Platform::EFileKind::Regular && source.nSize == file.nSourceSize &&
           Platform::IsSameModificationTime(source.modified, file.sourceModified) &&
           IsAsRecorded(file, target, bLocalTimes);
}
