// Which files a sync converts, the names they get, and how the record keeps their conversion.
#include "sync/ConvertedName.h"

#include "convert/ConvertSettings.h"
#include "sync/SyncManifest.h"
#include "synclist/AssocData.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

CFileAssocData File(const QString& name, const QString& format) {
    CFileAssocData file;
    file.m_strName = name;
    file.m_strFormat = format;
    return file;
}

// The format comes from the content the readers found, never the name.
TEST(ConvertedNameTest, ConvertedFilesTakeTheTargetsExtensionByTheirContent) {
    tagSYNC_OPTIONS options;
    options.convert = Convert::DefaultSettings(Convert::ETargetFormat::Mp3);
    const struct {
        const char* szName;
        const char* szFormat;
        const char* szSynced;
    } cases[] = {
        {"Song.flac", "FLAC", "Song.mp3"},  {"Song.m4a", "ALAC", "Song.mp3"},
        {"Song.m4a", "AAC", "Song.m4a"},    // lossy: kept
        {"Song.mp3", "FLAC", "Song.mp3"},   // a FLAC file named .mp3 still is converted
        {"Song.flac", "Opus", "Song.flac"}, // an Opus file named .flac is copied
        {"Song", "FLAC", "Song.mp3"},       {"a.b.flac", "FLAC", "a.b.mp3"},
        {".flac", "FLAC", ".flac.mp3"}, // a hidden name has no extension to replace
        {"Song.wav", "", "Song.wav"},   // a format the readers do not know is copied
    };
    for (const auto& c : cases) {
        const CFileAssocData file =
            File(QString::fromUtf8(c.szName), QString::fromUtf8(c.szFormat));
        EXPECT_EQ(SyncedItemName(file, options), QString::fromUtf8(c.szSynced))
            << c.szName << " " << c.szFormat;
    }
    // Nothing converted, and folders are never converted.
    EXPECT_EQ(SyncedItemName(File(u"Song.flac"_qs, u"FLAC"_qs), tagSYNC_OPTIONS{}),
              u"Song.flac"_qs);
    EXPECT_EQ(SyncedItemName(CFolderAssocData(u"Album.flac"_qs), options), u"Album.flac"_qs);
    // FLAC among the kept formats is copied.
    options.convert.setKept.insert(Tags::EAudioFormat::Flac);
    EXPECT_EQ(SyncedItemName(File(u"Song.flac"_qs, u"FLAC"_qs), options), u"Song.flac"_qs);
}

// The record keeps each file's conversion beside its sources; a record without conversions
// (every record written before) reads as copies, and a conversion of another type is damage.
TEST(ConvertedNameTest, TheRecordKeepsEachFilesConversion) {
    tagSYNC_MANIFEST record;
    record.arrLists.push_back({u"a.xml"_qs,
                               {{u"x/a.mp3"_qs, 10, {5, 0}, true, 20, {6, 0}, u"mp3 V2"_qs},
                                {u"x/b.mp3"_qs, 11, {5, 0}, true, 11, {5, 0}}},
                               u"/l/a.xml"_qs});
    tagSYNC_MANIFEST read;
    ASSERT_TRUE(ParseSyncManifest(SyncManifestJson(record), &read));
    EXPECT_EQ(read, record);

    record.arrLists[0].arrFiles[0].strConversion.clear();
    const QByteArray copies = SyncManifestJson(record);
    EXPECT_FALSE(copies.contains("conversions")) << copies.constData();
    ASSERT_TRUE(ParseSyncManifest(copies, &read));
    EXPECT_EQ(read, record);

    QByteArray damaged = SyncManifestJson(record);
    damaged.replace("\"files\"", "\"conversions\":[1,\"\"],\"files\"");
    EXPECT_FALSE(ParseSyncManifest(damaged, &read)) << damaged.constData();

    // Unchanged only under the same conversion.
    const tagMANIFEST_FILE& file = record.arrLists[0].arrFiles[1];
    const Platform::tagFILE_FACTS source{Platform::EFileKind::Regular, 11, {5, 0}};
    const Platform::tagFILE_FACTS target{Platform::EFileKind::Regular, 11, {5, 0}};
    EXPECT_TRUE(IsUnchangedByRecord(file, source, target, false));
    EXPECT_FALSE(IsUnchangedByRecord(file, source, target, false, u"mp3 V2"_qs));
}

} // namespace
