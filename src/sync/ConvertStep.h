#pragma once

#include "app/SyncOptions.h"
#include "convert/ConvertFolder.h"
#include "convert/ConvertPool.h"
#include "platform/FileFacts.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CRowStore;
struct tagSYNC_PLAN;

// The files a sync converts (the plan's new or overwritten steps with bConvert): converted on
// worker threads (Convert::CConvertPool, one per core), each into a file of a temporary folder
// on the local disk, in plan order and ahead of the one writer that puts them on the
// destination. The tags come from our own readers, read by the worker. Whatever was converted
// and not taken, and the folder, are removed when the object goes.
class CConvertStep {
public:
    CConvertStep(const CRowStore& store, const tagSYNC_PLAN& plan, const tagSYNC_OPTIONS& options);

    // Reads each source's facts, makes the temporary folder and starts converting; true at once
    // when nothing is converted. False with the system's reason in `error` when the folder
    // cannot be made.
    bool Start(QString* error);

    // How many files the plan converts, and how many of them are converted (or failed) so far.
    int Count() const { return static_cast<int>(m_arrSteps.size()); }
    int Finished() const { return m_pPool ? m_pPool->FinishedCount() : 0; }

    // A converted file, ready to be put on the destination.
    struct tagCONVERTED {
        Convert::tagCONVERT_RESULT result;
        // The converted file, with its source's modification time and permission bits (so the
        // copy keeps them as a copy of the source would); the caller removes it once it is
        // written.
        QString strOutput;
        // The source's size and time before its conversion began.
        Platform::tagFILE_FACTS source;
    };

    // Waits for the conversion of plan step `step`, the next converted one in plan order,
    // calling `fnCancelled` about ten times a second meanwhile; when it says the user cancelled,
    // the conversions stop and the result is Cancelled.
    void Take(int step, const std::function<bool()>& fnCancelled, tagCONVERTED* converted);

    // Stops every conversion (for a sync that failed or was cancelled); their files are removed.
    void Cancel();

private:
    std::vector<int> m_arrSteps;
    std::vector<Convert::tagCONVERT_JOB> m_arrJobs;
    std::vector<Platform::tagFILE_FACTS> m_arrSources;
    size_t m_nNext = 0;
    // The folder outlives the pool, which removes the files not taken from it.
    std::unique_ptr<Convert::CConvertFolder> m_pFolder;
    std::unique_ptr<Convert::CConvertPool> m_pPool;
};
