// Putting a folder's entries in the list's order on FAT32 and exFAT images, where players play
// them in that order, and on the test machine's own file system.
#include "platform/EntryOrder.h"
#include "platform/FolderHandle.h"

#include "MountedImage.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace Platform;

QStringList Order(const CFolderHandle& folder) {
    QList<QByteArray> names;
    EXPECT_TRUE(ReadEntryOrder(folder, &names));
    QStringList order;
    for (const QByteArray& name : names)
        order.append(QFile::decodeName(name));
    return order;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class EntryOrderTest : public ::testing::TestWithParam<const char*> {};

// An incremental sync leaves new songs wherever the file system found room: after the entries
// are put in order the folder lists the list's songs first, in the list's order, then the rest.
TEST_P(EntryOrderTest, NewSongsTakeTheirPlaceInTheListsOrder) {
    CTempDir dir;
    CMountedImage card(dir, QString::fromLatin1(GetParam()));
    if (!card.Skip().isEmpty())
        GTEST_SKIP() << card.Skip().toStdString();
    const QString album = card.Path() + u"/Album"_qs;
    ASSERT_TRUE(QDir().mkpath(album + u"/Bonus"_qs));
    WriteFile(album + u"/Bonus/07 Seven.mp3"_qs, "7");
    for (const char* name : {"02 Two.mp3", "03 Three.mp3", "04 Four.mp3", "06 Six.mp3"})
        WriteFile(album + u'/' + QString::fromLatin1(name), QByteArray(3000, 'x'));
    ASSERT_TRUE(QFile::remove(album + u"/03 Three.mp3"_qs));
    WriteFile(album + u"/01 One.mp3"_qs, "1");
    WriteFile(album + u"/cover.jpg"_qs, "jpeg");
    WriteFile(album + u"/05 Five.mp3"_qs, "5");

    ASSERT_TRUE(card.Remount());
    auto folder = std::make_unique<CFolderHandle>();
    ASSERT_TRUE(folder->Open(album));
    const QStringList wanted = {u"01 One.mp3"_qs,  u"02 Two.mp3"_qs, u"04 Four.mp3"_qs,
                                u"05 Five.mp3"_qs, u"06 Six.mp3"_qs, u"Gone.mp3"_qs};
    const QStringList before = Order(*folder);
    ASSERT_NE(before.mid(0, 5), wanted.mid(0, 5)) << before.join(u", ").toStdString();

    const tagENTRY_ORDER result = PutEntriesInOrder(*folder, wanted);
    // exfat-fuse shows the order it made only once mounted again.
    EXPECT_NE(result.eResult, EEntryOrder::Failed) << result.nError;
    if (GetParam() == std::string("vfat")) {
        EXPECT_EQ(result.eResult, EEntryOrder::Reordered);
    }
    folder.reset();
    ASSERT_TRUE(card.Remount());
    folder = std::make_unique<CFolderHandle>();
    ASSERT_TRUE(folder->Open(album));
    // The subfolder keeps its place and its contents (fusefat empties a folder that is renamed
    // into another); the files fill the places around it.
    QStringList after = Order(*folder);
    EXPECT_EQ(after.indexOf(u"Bonus"_qs), before.indexOf(u"Bonus"_qs));
    EXPECT_EQ(QSet<QString>(after.begin(), after.end()),
              QSet<QString>(before.begin(), before.end()));
    after.removeAll(u"Bonus"_qs);
    EXPECT_EQ(after.mid(0, 5), wanted.mid(0, 5)) << after.join(u", ").toStdString();
    EXPECT_EQ(QFile(album + u"/02 Two.mp3"_qs).size(), 3000);
    EXPECT_EQ(QDir(album + u"/Bonus"_qs).entryList(QDir::Files), QStringList{u"07 Seven.mp3"_qs});

    // In order now: a second run touches nothing.
    EXPECT_EQ(PutEntriesInOrder(*folder, wanted).eResult, EEntryOrder::AlreadyInOrder);
}

INSTANTIATE_TEST_SUITE_P(Cards, EntryOrderTest, ::testing::Values("vfat", "exfat"));

// On a file system that lists entries in an order of its own (a hash on ext4) the result says
// so, and nothing is lost; a hold folder an interrupted run left behind is emptied back first.
TEST(EntryOrderOwnFileSystemTest, NothingIsLostAndALeftHoldFolderIsEmptiedBack) {
    CTempDir dir;
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names.append(u"%1 Song.mp3"_qs.arg(i, 2, 10, QChar(u'0')));
    for (const QString& name : names)
        WriteFile(dir.FilePath(name), name.toUtf8());
    const QString hold = dir.FilePath(QString::fromLatin1(kEntryOrderHoldName));
    ASSERT_TRUE(QDir().mkdir(hold));
    WriteFile(hold + u"/Held.mp3"_qs, "held");

    CFolderHandle folder;
    ASSERT_TRUE(folder.Open(dir.Path()));
    const tagENTRY_ORDER result = PutEntriesInOrder(folder, names);
    EXPECT_NE(result.eResult, EEntryOrder::Failed) << result.nError;
    QStringList expected = names;
    expected.append(u"Held.mp3"_qs);
    QStringList now = Order(folder);
    now.sort();
    expected.sort();
    EXPECT_EQ(now, expected);
    EXPECT_FALSE(QFileInfo::exists(hold));
    QFile held(dir.FilePath(u"Held.mp3"_qs));
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    EXPECT_EQ(held.readAll(), "held");
}

} // namespace
