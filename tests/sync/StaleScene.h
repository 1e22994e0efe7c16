#pragma once

#include "sync/SyncExecution.h"
#include "sync/SyncManifest.h"
#include "synclist/RowStore.h"

#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowSources.h"
#include "ShownOutcome.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

// The list's file; its section of the record is that of "/lists/road.xml".
inline const QString kListName = u"road.xml"_qs;

// A source folder, a destination and a folder beside it that no sync may touch.
class CStaleScene {
public:
    CStaleScene() {
        QDir().mkpath(Dest());
        m_dir.WriteFile(u"outside/x.mp3"_qs, "outside");
    }

    // Sets the rows; each file's source is "src/<name>" holding its name.
    void Rows(const QString& notation) {
        SetRowsWithSources(m_store, notation, m_dir, u"src"_qs,
                           [this](const QString& name) -> std::optional<QByteArray> {
                               if (QFileInfo::exists(m_dir.FilePath(u"src/"_qs + name))) {
                                   return std::nullopt;
                               }
                               return name.toUtf8();
                           });
    }
    bool Sync(bool bRemoveStale, const QString& strListName = kListName, bool bConfirm = false) {
        tagSYNC_REQUEST request;
        request.strDestination = Dest();
        request.options.bRemoveStale = bRemoveStale;
        request.options.strListPath = u"/lists/"_qs + strListName;
        if (bConfirm) {
            request.fnConfirmRemoval = AskBeforeRemoving;
        }
        m_outcome = SyncToFolder(m_store, request);
        return ShowOutcomeFailure(m_outcome, &m_result);
    }
    QString Dest(const QString& path = {}) const {
        return m_dir.FilePath(u"dest"_qs) + (path.isEmpty() ? QString() : u'/' + path);
    }
    QString Outside(const QString& path = {}) const {
        return m_dir.FilePath(u"outside"_qs) + (path.isEmpty() ? QString() : u'/' + path);
    }
    tagSYNC_MANIFEST Record() const {
        tagSYNC_MANIFEST manifest;
        EXPECT_TRUE(ParseSyncManifest(ReadFileBytes(Dest(SyncManifestName())), &manifest));
        return manifest;
    }
    void WriteRecord(const tagSYNC_MANIFEST& manifest) const {
        QFile::remove(Dest(SyncManifestName()));
        m_dir.WriteFile(u"dest/"_qs + SyncManifestName(), SyncManifestJson(manifest));
    }
    // Moves the file's modification time by `nSeconds`.
    static void ShiftTime(const QString& path, int nSeconds) {
        struct stat st {};
        const QByteArray name = QFile::encodeName(path);
        ASSERT_EQ(::stat(name.constData(), &st), 0);
        st.st_mtim.tv_sec += nSeconds;
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
    }

    CTempDir m_dir;
    CRowStore m_store;
    CRecordingMessageHost m_messages;
    tagSYNC_RESULT m_result;
    tagSYNC_OUTCOME m_outcome;
};
