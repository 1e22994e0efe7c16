#pragma once

#include "app/SyncOptions.h"
#include "sync/SyncManifest.h"
#include "sync/SyncPlan.h"

#include <QString>

#include <vector>

class CRowStore;
struct tagSYNC_RESULT;

// The folder images of a sync: with options.strCoverFile, each destination folder that holds
// files of the list (the destination itself included) gets a picture of that name, the one
// players show beside a folder's songs. It is made from the cover embedded in the folder's first
// file, else from the image file beside that file's source (Covers::FindFolderImageFile), scaled
// down to options.nCoverSize and written as a baseline JPEG (Covers::MakeFolderImage). A folder
// without either gets none. Folder images are files of the sync: planned, recorded with the file
// they were made from as their source, left alone while unchanged and removed as stale files
// once no folder needs them.

// Adds the folder images of `plan` (its steps decided, the list's record read) for the
// destination `root` under `options` to plan.arrFolderImages, in the order of their folders'
// steps, the destination's own last. Costs one read of the first file of each folder that
// holds files, and a look at each image the record names.
void PlanFolderImages(const CRowStore& store, const Platform::CFolderHandle& root,
                      const tagSYNC_OPTIONS& options, tagSYNC_PLAN& plan);

// Writes the folder images of `plan` that are not there unchanged into the destination `root`
// (path `strRootPath`), scaled down to `nMaxPixels`, after the files, and adds every image written
// or found unchanged to `arrWritten` for the record. A picture that can no longer be read is left
// out. False with 151 for the folder's row when an image cannot be written, or with string 0 after
// a cancel.
bool WriteFolderImages(const CRowStore& store, const tagSYNC_PLAN& plan,
                       const Platform::CFolderHandle& root, const QString& strRootPath,
                       int nMaxPixels, tagSYNC_RESULT& result,
                       std::vector<tagMANIFEST_FILE>& arrWritten, tagSYNC_FAILURE* pFailure);
