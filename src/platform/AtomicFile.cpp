#include "platform/AtomicFile.h"

#include "platform/SystemError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {

// Why a call on `file` failed, read before anything else can change errno: the system's text
// for the error number that the call left (the caller clears errno before the call), else the
// file's own text.
QString SaveFailureText(const QFileDevice& file) {
    const int nError = errno;
    return nError != 0 ? GetSystemErrorText(nError) : file.errorString();
}

// Hands every write on to the file and keeps the reason of the first one that failed. A
// buffered write only fails when the buffer goes to the disk, so the reason is taken there and
// then; later writes are refused, so nothing is written after a gap.
class CCheckedSaveDevice final : public QIODevice {
public:
    explicit CCheckedSaveDevice(QFileDevice& file) : m_file(file) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool HasFailed() const { return m_bFailed; }
    const QString& FailureReason() const { return m_strReason; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* pData, qint64 nSize) override {
        if (m_bFailed) {
            return -1;
        }
        errno = 0;
        if (m_file.write(pData, nSize) == nSize) {
            return nSize;
        }
        m_strReason = SaveFailureText(m_file);
        m_bFailed = true;
        return -1;
    }

private:
    QFileDevice& m_file;
    bool m_bFailed = false;
    QString m_strReason;
};

// Whether a document may be written at `strPath`: nothing is there, or a regular file (also
// through a link). A FIFO or a device would be replaced by a regular file.
bool CheckSaveTarget(const QString& strPath, QString& strError) {
    struct stat status {};
    if (::stat(QFile::encodeName(strPath).constData(), &status) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        strError = GetSystemErrorText(errno);
        return false;
    }
    if (S_ISREG(status.st_mode)) {
        return true;
    }
    strError = NotRegularFileReason(status.st_mode);
    return false;
}

// Puts the new name on the disk too: a rename lasts through a power loss only once its folder
// is synced. The file is in place already, so a failure here is not reported.
void SyncFolderOfSaved(const QString& strPath) {
    const QString strFile = QFileInfo(strPath).canonicalFilePath();
    if (strFile.isEmpty()) {
        return;
    }
    const int nFd = ::open(QFile::encodeName(QFileInfo(strFile).path()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (nFd >= 0) {
        ::fsync(nFd);
        ::close(nFd);
    }
}

bool SaveWhole(const QString& strPath, const FnWriteContents& fnWrite, QString& strError) {
    if (!CheckSaveTarget(strPath, strError)) {
        return false;
    }
    // QSaveFile writes a temporary file beside the target (through a link, beside the link's
    // target) and renames it over the target on commit. Its commit renames even when the last
    // buffered write failed, so every write and the flush are checked here first.
    QSaveFile file(strPath);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        strError = SaveFailureText(file);
        return false;
    }
    CCheckedSaveDevice device(file);
    const bool bWritten = fnWrite(device);
    if (device.HasFailed() || !bWritten) {
        strError =
            device.HasFailed()
                ? device.FailureReason()
                : QCoreApplication::translate("Corvalen", "the document could not be written");
        file.cancelWriting();
        return false;
    }
    // Synced before the rename, so that after a power loss the name holds the old file or the
    // whole new one; a late write error of the disk shows up here as well.
    errno = 0;
    if (!file.flush() || ::fdatasync(file.handle()) != 0) {
        strError = SaveFailureText(file);
        file.cancelWriting();
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        strError = SaveFailureText(file);
        return false;
    }
    SyncFolderOfSaved(strPath);
    return true;
}

} // namespace

bool WriteFileAtomically(const QString& strPath, const FnWriteContents& fnWrite,
                         QString* pstrError) {
    QString strError;
    if (SaveWhole(strPath, fnWrite, strError)) {
        return true;
    }
    if (pstrError) {
        *pstrError = strError;
    }
    return false;
}

bool WriteFileAtomically(const QString& strPath, const QByteArray& baContents, QString* pstrError) {
    return WriteFileAtomically(
        strPath,
        [&baContents](QIODevice& device) { return device.write(baContents) == baContents.size(); },
        pstrError);
}

} // namespace Platform
