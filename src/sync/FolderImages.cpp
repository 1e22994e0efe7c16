#include "sync/FolderImages.h"

#include "app/BusyState.h"
#include "app/StringTable.h"
#include "covers/FolderImage.h"
#include "platform/FileFacts.h"
#include "platform/FolderEntries.h"
#include "platform/FolderHandle.h"
#include "platform/SystemError.h"
#include "sync/DestinationFolders.h"
#include "sync/SafeNames.h"
#include "sync/StaleFiles.h"
#include "sync/SyncExecution.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"
#include "tags/AudioFile.h"
#include "tags/EmbeddedCover.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSize>

#include <cerrno>
#include <cmath>

namespace {

// A folder image the sync wrote is small; a larger file at its name is not one of ours.
constexpr qint64 kMaxImageBytesRead = 8 * 1024 * 1024;

// The picture held by the file at `path`: the cover embedded in the audio file (`embedded`), or
// the bytes of the image file. Empty when there is none.
QByteArray ReadPictureOf(const QString& path, bool embedded) {
    if (embedded) {
        const auto file = Tags::OpenAudioFile(path, nullptr, Tags::ECoverRead::Keep);
        const Tags::tagEMBEDDED_COVER* cover = file->IsOpen() ? file->GetCover() : nullptr;
        return cover ? cover->baData : QByteArray();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > Tags::kMaxCoverBytes) {
        return {};
    }
    return file.readAll();
}

// The width and height of the picture in `bytes` from its header alone; invalid when it is no
// picture Qt reads.
QSize PictureSize(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.canRead() ? reader.size() : QSize();
}

// The size a picture of `size` gets as a folder image: scaled down into a square of
// `maxPixels`, never up.
QSize ImageSize(const QSize& size, int maxPixels) {
    if (maxPixels <= 0 || (size.width() <= maxPixels && size.height() <= maxPixels)) {
        return size;
    }
    return size.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio);
}

// Whether two image sizes are the same but for the rounding of a scale.
bool IsAboutSize(const QSize& size, const QSize& other) {
    return std::abs(size.width() - other.width()) <= 1 &&
           std::abs(size.height() - other.height()) <= 1;
}

// Where the picture of a folder whose first file's source is `audioPath` comes from, and how
// large it is. False when the folder has none.
bool FindPicture(const QString& audioPath, tagFOLDER_IMAGE_STEP& image, QSize* pSize) {
    QByteArray picture = ReadPictureOf(audioPath, true);
    image.strSource = audioPath;
    image.bEmbedded = true;
    QSize size = PictureSize(picture);
    if (!size.isValid()) {
        image.strSource = Covers::FindFolderImageFile(QFileInfo(audioPath).absolutePath());
        image.bEmbedded = false;
        if (image.strSource.isEmpty()) {
            return false;
        }
        picture = ReadPictureOf(image.strSource, false);
        size = PictureSize(picture);
    }
    if (!size.isValid() || !Platform::ReadFileFacts(image.strSource, &image.source)) {
        return false;
    }
    *pSize = size;
    image.nEstimatedSize = static_cast<quint64>(picture.size());
    return true;
}

// Whether the image at the step's name in `folder` is the one the list's last sync made from
// the same source at the same size.
bool IsImageUnchanged(const tagFOLDER_IMAGE_STEP& image, const Platform::CFolderHandle& folder,
                      const Platform::tagFILE_FACTS& target, const QSize& wanted,
                      const tagSTALE_PLAN& stale) {
    const tagMANIFEST_FILE* own = FindOwnFile(stale, image.strPath);
    if (!own || !IsUnchangedByRecord(*own, image.source, target, stale.bLocalTimes)) {
        return false;
    }
    QByteArray bytes;
    return Platform::ReadEntryBytes(folder, image.strComponent, kMaxImageBytesRead, &bytes) &&
           IsAboutSize(PictureSize(bytes), wanted);
}

// Decides the image of the folder `folder` at step `folderStep` (-1: the destination), whose
// first file is at step `fileStep`, and adds it to the plan.
void PlanImage(const CRowStore& store, const tagSYNC_OPTIONS& options, int folderStep, int fileStep,
               const Platform::CFolderHandle& folder, const std::vector<QString>& stepPaths,
               tagSYNC_PLAN& plan) {
    const auto* file = static_cast<const CFileAssocData*>(
        store.GetItem(plan.arrSteps[static_cast<size_t>(fileStep)].nRow));
    tagFOLDER_IMAGE_STEP image;
    QSize size;
    if (!FindPicture(file->GetFullPath(), image, &size)) {
        return;
    }
    image.nFolderStep = folderStep;
    image.strComponent = DestinationComponent(options.strCoverFile, options);
    image.strPath = folderStep < 0
                        ? image.strComponent
                        : stepPaths[static_cast<size_t>(folderStep)] + u'/' + image.strComponent;
    const QSize wanted = ImageSize(size, options.nCoverSize);
    // A JPEG's bytes go with its area.
    if (wanted != size) {
        const double share =
            double(wanted.width()) * wanted.height() / (double(size.width()) * size.height());
        image.nEstimatedSize = static_cast<quint64>(std::ceil(image.nEstimatedSize * share));
    }
    Platform::tagFILE_FACTS target;
    if (folder.IsOpen() && Platform::ReadEntryFacts(folder, image.strComponent, &target)) {
        // A folder or a link where the image goes is the user's: the folder gets no image.
        if (target.eKind != Platform::EFileKind::Regular) {
            return;
        }
        image.nOldSize = target.nSize;
        image.eAction =
            !options.bCopyAll && IsImageUnchanged(image, folder, target, wanted, plan.stale)
                ? EPlanAction::Skip
                : EPlanAction::Overwrite;
    }
    plan.arrFolderImages.push_back(std::move(image));
}

// Writes one image (unless it is there unchanged) and records it.
bool WriteImage(const tagSYNC_PLAN& plan, const tagFOLDER_IMAGE_STEP& image,
                const CDestinationFolders::tagFOLDER& folder, int maxPixels, tagSYNC_RESULT& result,
                std::vector<tagMANIFEST_FILE>& written, tagSYNC_FAILURE* pFailure) {
    if (App::PumpBusyMessages()) {
        *pFailure = {};
        return false;
    }
    if (image.eAction == EPlanAction::Skip) {
        if (const tagMANIFEST_FILE* own = FindOwnFile(plan.stale, image.strPath)) {
            written.push_back(*own);
        }
        return true;
    }
    const std::optional<QByteArray> jpeg =
        Covers::MakeFolderImage(ReadPictureOf(image.strSource, image.bEmbedded), maxPixels);
    // The picture changed into something unreadable since the plan: the folder goes without.
    if (!jpeg) {
        return true;
    }
    int error = ENOENT;
    if (!folder.handle.IsOpen() ||
        !Platform::WriteEntryAtomically(folder.handle, image.strComponent, *jpeg, &error)) {
        ++result.nFailed;
        const int row =
            image.nFolderStep < 0 ? -1 : plan.arrSteps[static_cast<size_t>(image.nFolderStep)].nRow;
        *pFailure = {App::IDS_SYNC_COPY_FAILED,
                     {folder.strPath + image.strComponent, Platform::GetSystemErrorText(error)},
                     row};
        return false;
    }
    tagMANIFEST_FILE recorded;
    recorded.strPath = image.strPath;
    Platform::tagFILE_FACTS facts;
    if (Platform::ReadEntryFacts(folder.handle, image.strComponent, &facts)) {
        recorded.nSize = facts.nSize;
        recorded.modified = facts.modified;
    }
    recorded.bSourceKnown = true;
    recorded.nSourceSize = image.source.nSize;
    recorded.sourceModified = image.source.modified;
    written.push_back(std::move(recorded));
    result.nBytesWritten += static_cast<quint64>(jpeg->size());
    ++result.nFolderImages;
    return true;
}

} // namespace

void PlanFolderImages(const CRowStore& store, const Platform::CFolderHandle& root,
                      const tagSYNC_OPTIONS& options, tagSYNC_PLAN& plan) {
    if (options.strCoverFile.isEmpty()) {
        return;
    }
    // The first file step of each folder step (-1: the destination).
    QHash<int, int> firstFiles;
    for (size_t i = 0; i < plan.arrSteps.size(); ++i) {
        const tagPLAN_STEP& step = plan.arrSteps[i];
        if (step.eAction != EPlanAction::MakeFolder && step.eAction != EPlanAction::EnterFolder &&
            !firstFiles.contains(step.nParentStep)) {
            firstFiles.insert(step.nParentStep, static_cast<int>(i));
        }
    }
    if (firstFiles.isEmpty()) {
        return;
    }
    Platform::CFolderHandle look;
    if (!look.OpenSame(root)) {
        return;
    }
    const std::vector<QString> stepPaths = PlanStepPaths(plan);
    CDestinationFolders folders(std::move(look), QString(), CDestinationFolders::EMode::Look);
    for (size_t i = 0; i < plan.arrSteps.size(); ++i) {
        const tagPLAN_STEP& step = plan.arrSteps[i];
        if (step.eAction != EPlanAction::MakeFolder && step.eAction != EPlanAction::EnterFolder) {
            continue;
        }
        folders.Enter(store.GetRowIndent(step.nRow), step.strComponent, nullptr);
        if (const auto first = firstFiles.constFind(static_cast<int>(i));
            first != firstFiles.cend()) {
            PlanImage(store, options, static_cast<int>(i), *first, folders.Deepest().handle,
                      stepPaths, plan);
        }
    }
    if (const auto first = firstFiles.constFind(-1); first != firstFiles.cend()) {
        PlanImage(store, options, -1, *first, folders.Root().handle, stepPaths, plan);
    }
}

bool WriteFolderImages(const CRowStore& store, const tagSYNC_PLAN& plan,
                       const Platform::CFolderHandle& root, const QString& strRootPath,
                       int nMaxPixels, tagSYNC_RESULT& result,
                       std::vector<tagMANIFEST_FILE>& arrWritten, tagSYNC_FAILURE* pFailure) {
    if (plan.arrFolderImages.empty()) {
        return true;
    }
    App::SetProgress(100,
                     App::Translate(QT_TRANSLATE_NOOP("Corvalen", "Writing folder images...")));
    Platform::CFolderHandle look;
    int error = 0;
    if (!look.OpenSame(root, &error)) {
        *pFailure = {App::IDS_SYNC_CREATE_DIRECTORY_FAILED,
                     {strRootPath, Platform::GetSystemErrorText(error)}};
        return false;
    }
    // Every folder was made by the copy; they are opened again as the plan found them.
    CDestinationFolders folders(std::move(look), strRootPath, CDestinationFolders::EMode::Look);
    size_t next = 0;
    for (size_t i = 0; i < plan.arrSteps.size() && next < plan.arrFolderImages.size(); ++i) {
        const tagPLAN_STEP& step = plan.arrSteps[i];
        if (step.eAction != EPlanAction::MakeFolder && step.eAction != EPlanAction::EnterFolder) {
            continue;
        }
        folders.Enter(store.GetRowIndent(step.nRow), step.strComponent, nullptr);
        for (; next < plan.arrFolderImages.size() &&
               plan.arrFolderImages[next].nFolderStep == static_cast<int>(i);
             ++next) {
            if (!WriteImage(plan, plan.arrFolderImages[next], folders.Deepest(), nMaxPixels, result,
                            arrWritten, pFailure)) {
                return false;
            }
        }
    }
    // The destination's own comes last.
    for (; next < plan.arrFolderImages.size(); ++next) {
        if (!WriteImage(plan, plan.arrFolderImages[next], folders.Root(), nMaxPixels, result,
                        arrWritten, pFailure)) {
            return false;
        }
    }
    return true;
}
