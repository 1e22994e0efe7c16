#include "synclist/AssocData.h"

#include "tags/FileEx.h"
#include "tags/MpegFile.h"

namespace {

// Where both tags exist the ID3v2 value wins unless it is empty; the ID3v1 tag fills gaps.
QString Prefer(const QString& first, const QString& fallback) {
    return first.isEmpty() ? fallback : first;
}

} // namespace

bool CFileAssocData::ReadFileInfo(const QString& path) {
    const Tags::CMpegFile reader(path);
    return ReadFileInfo(reader);
}

bool CFileAssocData::ReadFileFacts(const Tags::CFileEx& file) {
    m_strName = file.GetFileName();
    m_strFolder = file.GetFileFolder();
    m_bMissing = !file.HasFacts();
    if (m_bMissing)
        return false;

    m_nSize = file.GetLength();
    const Platform::FileTimes times = file.GetFileTimes();
    m_ftCreated = times.created;
    m_ftAccessed = times.accessed;
    m_ftModified = times.modified;
    return true;
}

bool CFileAssocData::ReadFileInfo(const Tags::CMpegFile& reader) {
    m_strTitle.clear();
    m_strAlbum.clear();
    m_strArtist.clear();
    m_strYear.clear();
    m_strComment.clear();
    m_strGenre.clear();
    m_nTrack = 0;

    if (!ReadFileFacts(reader))
        return false;

    const Tags::CTagBase* v1 = reader.GetID3v1Tag();
    const Tags::CTagBase* v2 = reader.GetID3v2Tag();
    if (v1 && v2) {
        m_strTitle = Prefer(v2->GetTitle(), v1->GetTitle());
        m_strAlbum = Prefer(v2->GetAlbum(), v1->GetAlbum());
        m_strArtist = Prefer(v2->GetArtist(), v1->GetArtist());
        m_strYear = Prefer(v2->GetYear(), v1->GetYear());
        m_strComment = Prefer(v2->GetComment(), v1->GetComment());
        m_nTrack = v2->GetTrack() != 0 ? v2->GetTrack() : v1->GetTrack();
        m_strGenre = Prefer(v2->GetGenre(), v1->GetGenre());
    } else if (const Tags::CTagBase* only = v1 ? v1 : v2) {
        m_strTitle = only->GetTitle();
        m_strAlbum = only->GetAlbum();
        m_strArtist = only->GetArtist();
        m_strYear = only->GetYear();
        m_strComment = only->GetComment();
        m_nTrack = only->GetTrack();
        m_strGenre = only->GetGenre();
    }

    if (const Tags::CAudioProperties* properties = reader.GetProperties()) {
        m_nBitRate = properties->GetBitrate();
        m_nSampleRate = properties->GetSampleRate();
        m_nChannels = properties->GetChannels();
        m_nLength = properties->GetLength();
    }
    return true;
}
