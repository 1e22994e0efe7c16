/*
 * Checks the two kinds of association data. The folder or file kind is stored in m_nType, and
 * SetMarked adds a buffer mark in the high bits without changing the kind. Clone copies every
 * field of a file, or the name of a folder, but never the mark, and returns a new object that the
 * test owns through unique_ptr.
 */
#include "synclist/AssocData.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

TEST(AssocDataTest, KindsAndBufferMark) {
    CFolderAssocData folder(u"Rock"_qs);
    CFileAssocData file;
    EXPECT_TRUE(folder.IsFolder());
    EXPECT_EQ(folder.m_nType, kItemFolder);
    EXPECT_TRUE(file.IsFile());
    EXPECT_EQ(file.m_nType, kItemFile);

    file.SetMarked(true);
    EXPECT_EQ(file.m_nType, 0xF1u);
    EXPECT_TRUE(file.IsMarked());
    EXPECT_TRUE(file.IsFile()) << "the kind is read from bits 0-3 only";
    file.SetMarked(false);
    // Unmarking restores the exact kind value, so the mark changes no other bit.
    EXPECT_EQ(file.m_nType, kItemFile);
}

TEST(AssocDataTest, CloneCopiesEveryFieldButNotTheMark) {
    CFileAssocData file;
    file.m_strName = u"a.mp3"_qs;
    file.m_strFolder = u"/music"_qs;
    // Five billion is above the 32-bit range, so the copy must keep the size at full width.
    file.m_nSize = 5'000'000'000ULL;
    file.m_ftCreated = 1;
    file.m_ftAccessed = 2;
    file.m_ftModified = 3;
    file.m_strTitle = u"T"_qs;
    file.m_strAlbum = u"Al"_qs;
    file.m_strArtist = u"Ar"_qs;
    file.m_strYear = u"1999"_qs;
    file.m_strComment = u"C"_qs;
    file.m_nTrack = 7;
    file.m_strGenre = u"Rock"_qs;
    file.m_nBitRate = 128;
    file.m_nSampleRate = 44100;
    file.m_nChannels = 2;
    file.m_nLength = 250;
    file.SetMarked(true);

    // The copy is checked through its file type; dynamic_cast gives null if Clone returned another
    // kind.
    std::unique_ptr<CAssocData> copy(file.Clone());
    auto* fileCopy = dynamic_cast<CFileAssocData*>(copy.get());
    ASSERT_NE(fileCopy, nullptr);
    EXPECT_EQ(fileCopy->m_nType, kItemFile);
    EXPECT_FALSE(fileCopy->IsMarked());
    EXPECT_EQ(fileCopy->GetFullPath(), u"/music/a.mp3"_qs);
    EXPECT_EQ(fileCopy->m_nSize, 5'000'000'000ULL);
    EXPECT_EQ(fileCopy->m_ftCreated, 1u);
    EXPECT_EQ(fileCopy->m_ftAccessed, 2u);
    EXPECT_EQ(fileCopy->m_ftModified, 3u);
    EXPECT_EQ(fileCopy->m_strTitle + fileCopy->m_strAlbum + fileCopy->m_strArtist +
                  fileCopy->m_strYear + fileCopy->m_strComment + fileCopy->m_strGenre,
              u"TAlAr1999CRock"_qs);
    EXPECT_EQ(fileCopy->m_nTrack, 7);
    EXPECT_EQ(fileCopy->m_nBitRate, 128);
    EXPECT_EQ(fileCopy->m_nSampleRate, 44100);
    EXPECT_EQ(fileCopy->m_nChannels, 2);
    EXPECT_EQ(fileCopy->m_nLength, 250);

    CFolderAssocData folder(u"Jazz"_qs);
    folder.SetMarked(true);
    std::unique_ptr<CAssocData> folderCopy(folder.Clone());
    ASSERT_TRUE(folderCopy->IsFolder());
    EXPECT_FALSE(folderCopy->IsMarked());
    EXPECT_EQ(static_cast<CFolderAssocData*>(folderCopy.get())->m_strName, u"Jazz"_qs);
}
