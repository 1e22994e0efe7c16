// Conversions that cannot be done: each fails with the library's reason and leaves no file behind.
#include "convert/AudioConverter.h"

#include "ConvertFixtures.h"
#include "QtPrinters.h"
#include "SmallFileSystem.h"
#include "TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace Convert;

// Each test gets a fresh temporary folder holding a valid FLAC source, or is skipped when the
// needed tools are absent.
class ConvertFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty MissingTools() means everything needed is present; otherwise its text is the
        // skip reason.
        if (!MissingTools().isEmpty())
            GTEST_SKIP() << MissingTools().toStdString();
        m_strSource = m_dir.FilePath(u"song.flac"_qs);
        // One second of a sine at 44100 Hz in two channels, encoded as FLAC.
        MakeSine(m_strSource, 1, 44100, 2, {u"-c:a"_qs, u"flac"_qs});
    }

    // Every job targets MP3 with default settings and a title, so the failure cases differ only in
    // their source and output.
    tagCONVERT_JOB Job(const QString& source, const QString& output) const {
        tagCONVERT_JOB job;
        job.strSource = source;
        job.strOutput = output;
        job.settings = DefaultSettings(ETargetFormat::Mp3);
        job.tags.strTitle = u"Song"_qs;
        return job;
    }

    CTempDir m_dir;
    QString m_strSource;
};

TEST_F(ConvertFailureTest, ASourceThatCannotBeReadFailsWithTheReasonAndWritesNothing) {
    // The file has a .flac name but holds 4096 'x' bytes and no audio.
    const QString notAudio = m_dir.WriteFile(u"notes.flac"_qs, QByteArray(4096, 'x'));
    // A playlist that only looks like audio would make the library open what it names.
    const QString playlist =
        m_dir.WriteFile(u"list.flac"_qs, "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" +
                                             QFile::encodeName(m_strSource) + "\n#EXT-X-ENDLIST\n");
    // The first 8000 bytes of the valid FLAC: a real header with cut-off audio.
    const QString truncated =
        m_dir.WriteFile(u"cut.flac"_qs, ReadFileBytes(m_strSource).left(8000));
    struct tagCASE {
        QString strSource;
        EConvertStep eStep;
        const char* szReason; // empty: any reason
    };
    // Only the missing file has a fixed reason, the system's text for a missing path; an empty
    // reason accepts any non-empty text.
    const tagCASE cases[] = {
        {m_dir.FilePath(u"missing.flac"_qs), EConvertStep::ReadSource, "No such file or directory"},
        {notAudio, EConvertStep::ReadSource, ""},
        {playlist, EConvertStep::ReadSource, ""},
        {truncated, EConvertStep::ReadSource, ""},
    };
    for (const tagCASE& c : cases) {
        SCOPED_TRACE(c.strSource.toStdString());
        const QString output = m_dir.FilePath(u"out.mp3"_qs);
        // Every case reuses out.mp3; because each must leave no file, the next case does not fail
        // on an existing output instead of its source.
        const tagCONVERT_RESULT result = ConvertFile(Job(c.strSource, output));
        EXPECT_EQ(result.eStatus, EConvertStatus::Failed);
        EXPECT_EQ(result.eStep, c.eStep);
        EXPECT_FALSE(result.strReason.isEmpty());
        if (*c.szReason != 0) {
            EXPECT_EQ(result.strReason, QString::fromUtf8(c.szReason));
        }
        EXPECT_FALSE(QFile::exists(output));
    }
}

TEST_F(ConvertFailureTest, AnExistingOutputIsLeftAsItIs) {
    // The conversion refuses to overwrite, fails at the write step with the system's "File exists"
    // text, and the old bytes stay as they were.
    const QString output = m_dir.WriteFile(u"out.mp3"_qs, "someone else's");
    const tagCONVERT_RESULT result = ConvertFile(Job(m_strSource, output));
    EXPECT_EQ(result.eStatus, EConvertStatus::Failed);
    EXPECT_EQ(result.eStep, EConvertStep::WriteOutput);
    EXPECT_EQ(result.strReason, u"File exists"_qs);
    EXPECT_EQ(ReadFileBytes(output), QByteArray("someone else's"));
}

TEST_F(ConvertFailureTest, ACancelledConversionLeavesNoFile) {
    // Cancel is already set when the call starts, so the result must be Cancelled rather than
    // Done.
    const std::atomic<bool> cancel{true};
    const QString output = m_dir.FilePath(u"out.mp3"_qs);
    const tagCONVERT_RESULT result = ConvertFile(Job(m_strSource, output), &cancel);
    EXPECT_EQ(result.eStatus, EConvertStatus::Cancelled);
    EXPECT_FALSE(QFile::exists(output));
}

TEST_F(ConvertFailureTest, AFullDiskFailsWithTheSystemsReasonAndLeavesNoPartialFile) {
    // An 8k file system; Skip() is non-empty when one cannot be made here.
    CSmallFileSystem disk(m_dir.FilePath(u"small"_qs), "8k");
    if (!disk.Skip().isEmpty())
        GTEST_SKIP() << disk.Skip().toStdString();
    tagCONVERT_JOB job = Job(m_strSource, disk.Path() + u"/out.mp3"_qs);
    // The test relies on this setting for an MP3 that cannot fit in 8k.
    job.settings.nVbrLevel = 0;
    const tagCONVERT_RESULT result = ConvertFile(job);
    EXPECT_EQ(result.eStatus, EConvertStatus::Failed);
    EXPECT_EQ(result.eStep, EConvertStep::WriteOutput);
    EXPECT_EQ(result.strReason, u"No space left on device"_qs);
    // An empty tree means neither a partial output nor any other file is left on the small disk.
    EXPECT_EQ(FolderTree(disk.Path()), QStringList());
}

} // namespace
