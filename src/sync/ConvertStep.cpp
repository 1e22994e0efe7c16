#include "sync/ConvertStep.h"

#include "convert/ReaderTags.h"
#include "sync/ConvertedName.h"
#include "sync/SyncPlan.h"
#include "synclist/AssocData.h"
#include "synclist/RowStore.h"
#include "tags/AudioFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Converts one job with the tags our readers read from its source (the cover too, unless the
// settings leave it out): the converter takes no tag from FFmpeg.
Convert::tagCONVERT_RESULT ConvertWithOurTags(const Convert::tagCONVERT_JOB& job,
                                              const std::atomic<bool>* cancel) {
    Convert::tagCONVERT_JOB tagged = job;
    const std::unique_ptr<Tags::CAudioFile> reader =
        Tags::OpenAudioFile(job.strSource, nullptr,
                            job.settings.bCover ? Tags::ECoverRead::Keep : Tags::ECoverRead::Skip);
    if (reader && reader->IsOpen()) {
        tagged.tags = Convert::ConvertTagsOf(*reader);
    }
    // An ID3v2 tag's picture comes whatever the reader was asked.
    if (!job.settings.bCover) {
        tagged.tags.baCover.clear();
        tagged.tags.strCoverMime.clear();
    }
    return Convert::ConvertFile(tagged, cancel);
}

// Gives the converted file its source's modification time and permission bits, which the copy
// then carries as it carries a source's (the converter makes its file readable by its owner
// alone).
void TakeSourceFacts(const QString& path, const QString& source,
                     const Platform::tagFILE_TIME& time) {
    const QByteArray name = QFile::encodeName(path);
    struct stat facts {};
    if (::stat(QFile::encodeName(source).constData(), &facts) == 0) {
        ::chmod(name.constData(), facts.st_mode & 07777);
    }
    const timespec times[2] = {
        {0, UTIME_OMIT},
        {static_cast<time_t>(time.nSeconds), static_cast<long>(time.nNanoseconds)}};
    ::utimensat(AT_FDCWD, name.constData(), times, 0);
}

} // namespace

CConvertStep::CConvertStep(const CRowStore& store, const tagSYNC_PLAN& plan,
                           const tagSYNC_OPTIONS& options) {
    for (size_t i = 0; i < plan.arrSteps.size(); ++i) {
        const tagPLAN_STEP& step = plan.arrSteps[i];
        if (!step.bConvert ||
            (step.eAction != EPlanAction::CopyNew && step.eAction != EPlanAction::Overwrite)) {
            continue;
        }
        const auto& file = static_cast<const CFileAssocData&>(*store.GetItem(step.nRow));
        Convert::tagCONVERT_JOB job;
        job.strSource = file.GetFullPath();
        job.settings = options.convert;
        m_arrSteps.push_back(static_cast<int>(i));
        m_arrJobs.push_back(std::move(job));
    }
}

bool CConvertStep::Start(QString* error) {
    if (m_arrJobs.empty()) {
        return true;
    }
    m_pFolder = std::make_unique<Convert::CConvertFolder>();
    if (!m_pFolder->IsValid()) {
        *error = m_pFolder->ErrorText();
        return false;
    }
    m_arrSources.resize(m_arrJobs.size());
    const QString extension = Convert::TargetExtension(m_arrJobs.front().settings.eTarget);
    for (size_t i = 0; i < m_arrJobs.size(); ++i) {
        // A source that cannot be read fails its conversion, which says why.
        Platform::ReadFileFacts(m_arrJobs[i].strSource, &m_arrSources[i]);
        m_arrJobs[i].strOutput = m_pFolder->OutputPath(static_cast<int>(i), extension);
    }
    Convert::CConvertPool::tagOPTIONS poolOptions;
    poolOptions.converter = ConvertWithOurTags;
    m_pPool = std::make_unique<Convert::CConvertPool>(m_arrJobs, std::move(poolOptions));
    return true;
}

void CConvertStep::Take(int step, const std::function<bool()>& fnCancelled,
                        tagCONVERTED* converted) {
    *converted = {};
    // Every converted step of the plan comes here once, in plan order.
    Q_ASSERT(m_pPool && m_nNext < m_arrSteps.size() && m_arrSteps[m_nNext] == step);
    constexpr int kCancelLookMs = 100;
    while (!m_pPool->WaitNext(kCancelLookMs)) {
        if (fnCancelled()) {
            Cancel();
            break;
        }
    }
    int index = -1;
    m_pPool->TakeNext(&converted->result, &index);
    const size_t job = m_nNext++;
    converted->source = m_arrSources[job];
    if (converted->result.eStatus == Convert::EConvertStatus::Done) {
        converted->strOutput = m_arrJobs[job].strOutput;
        TakeSourceFacts(converted->strOutput, m_arrJobs[job].strSource, converted->source.modified);
    }
}

void CConvertStep::Cancel() {
    if (m_pPool) {
        m_pPool->Cancel();
    }
}
