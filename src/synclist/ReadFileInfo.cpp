/*
 * Fills a CFileAssocData from one file: its name, folder, size and times, then its format, tag
 * texts and audio properties. ReadFileInfo(path) opens the file with Tags::OpenAudioFile and hands
 * the reader to the other overload. That overload first clears every tag and property field and
 * then calls ReadFileFacts, which stops the read when the file has no facts. The tags the reader
 * holds are merged field by field, and the first non-empty value wins.
 */
#include "synclist/AssocData.h"

#include "tags/AudioFile.h"
#include "tags/FileEx.h"

namespace {

// The first tag's value wins unless it is empty; the next tags fill gaps.
QString Prefer(const QString& first, const QString& fallback) {
    return first.isEmpty() ? fallback : first;
}

} // namespace

bool CFileAssocData::ReadFileInfo(const QString& path) {
    return ReadFileInfo(*Tags::OpenAudioFile(path));
}

bool CFileAssocData::ReadFileFacts(const Tags::CFileEx& file) {
    m_strName = file.GetFileName();
    m_strFolder = file.GetFileFolder();
    // Name and folder are set even for a missing file, so the row can still show where the file
    // was.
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

bool CFileAssocData::ReadFileInfo(const Tags::CAudioFile& reader) {
    // The fields are cleared before the facts are read, so a missing file does not keep the values
    // of an earlier read.
    m_strTitle.clear();
    m_strAlbum.clear();
    m_strArtist.clear();
    m_strYear.clear();
    m_strComment.clear();
    m_strGenre.clear();
    m_nTrack = 0;
    m_nBitRate = 0;
    m_nSampleRate = 0;
    m_nChannels = 0;
    m_nLength = 0;
    m_strFormat.clear();

    if (!ReadFileFacts(reader))
        return false;

    m_strFormat = Tags::AudioFormatLabel(reader.GetFormat());

    // Tags are taken in the reader's order. For example, if the first tag has an empty title and
    // the second has "Intro", the title becomes "Intro". A track number of 0 counts as unset.
    for (const Tags::CTagBase* tag : reader.GetTags()) {
        m_strTitle = Prefer(m_strTitle, tag->GetTitle());
        m_strAlbum = Prefer(m_strAlbum, tag->GetAlbum());
        m_strArtist = Prefer(m_strArtist, tag->GetArtist());
        m_strYear = Prefer(m_strYear, tag->GetYear());
        m_strComment = Prefer(m_strComment, tag->GetComment());
        if (m_nTrack == 0)
            m_nTrack = tag->GetTrack();
        m_strGenre = Prefer(m_strGenre, tag->GetGenre());
    }

    if (const Tags::CAudioProperties* properties = reader.GetAudioProperties()) {
        m_nBitRate = properties->GetBitrate();
        m_nSampleRate = properties->GetSampleRate();
        m_nChannels = properties->GetChannels();
        m_nLength = properties->GetLength();
    }
    return true;
}
