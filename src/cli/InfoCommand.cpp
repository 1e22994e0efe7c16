#include "cli/InfoCommand.h"

#include "cli/BaseCommand.h"
#include "cli/JsonWriter.h"
#include "synclist/AddFiles.h"
#include "synclist/AssocData.h"
#include "tags/AudioFile.h"
#include "tags/mpeg/MpegFile.h"

#include <QDateTime>

#include <chrono>
#include <memory>

namespace Cli {
namespace {

// The time in UTC as Qt's ISO format writes it ("2001-05-03T07:00:00Z"), made without a
// QDateTime: the one call took a fifth of the command's time.
QByteArray IsoTime(Platform::FileTime time) {
    using namespace std::chrono;
    const milliseconds sinceEpoch(qint64(time / 10000) - Platform::kSecondsFrom1601To1970 * 1000);
    const sys_seconds seconds = floor<std::chrono::seconds>(sys_time<milliseconds>(sinceEpoch));
    const sys_days day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss clock{seconds - day};
    if (int(date.year()) < 0 || int(date.year()) > 9999)
        return Platform::FileTimeToDateTime(time).toString(Qt::ISODate).toLatin1();
    // "yyyy-MM-ddTHH:mm:ssZ", digit by digit.
    char text[20];
    auto put = [&text](int at, unsigned value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char('0' + value % 10);
    };
    put(0, unsigned(int(date.year())), 4);
    text[4] = '-';
    put(5, unsigned(date.month()), 2);
    text[7] = '-';
    put(8, unsigned(date.day()), 2);
    text[10] = 'T';
    put(11, unsigned(clock.hours().count()), 2);
    text[13] = ':';
    put(14, unsigned(clock.minutes().count()), 2);
    text[16] = ':';
    put(17, unsigned(clock.seconds().count()), 2);
    text[19] = 'Z';
    const int size = sizeof text;
    return QByteArray(text, size);
}

void WriteItem(CJsonWriter& json, const CFileAssocData& item) {
    json.Value("path", item.GetFullPath())
        .Value("name", item.m_strName)
        .Value("folder", item.m_strFolder)
        .Value("size", item.m_nSize)
        .Ascii("created", IsoTime(item.m_ftCreated))
        .Ascii("modified", IsoTime(item.m_ftModified))
        .Ascii("accessed", IsoTime(item.m_ftAccessed))
        .Value("title", item.m_strTitle)
        .Value("artist", item.m_strArtist)
        .Value("album", item.m_strAlbum)
        .Value("year", item.m_strYear)
        .Value("comment", item.m_strComment)
        .Value("track", item.m_nTrack)
        .Value("genre", item.m_strGenre)
        .Value("length", item.m_nLength)
        .Value("bitRate", item.m_nBitRate)
        .Value("sampleRate", item.m_nSampleRate)
        .Value("channels", item.m_nChannels);
}

// The format the file holds. The MPEG reader reads whatever no other reader takes, so a file in
// which it found no frame (a text file, a lone ID3 tag) holds no format the program knows.
Tags::EAudioFormat FormatOf(const Tags::CAudioFile& reader) {
    if (reader.GetFormat() != Tags::EAudioFormat::Mp3)
        return reader.GetFormat();
    const Tags::CAudioProperties* properties = reader.GetAudioProperties();
    const bool frameFound = properties && properties->GetChannels() > 0;
    return frameFound ? Tags::EAudioFormat::Mp3 : Tags::EAudioFormat::Unknown;
}

// What only the MPEG reader tells: its tags, where the audio starts and the frame header.
void WriteMpegFacts(CJsonWriter& json, const Tags::CMpegFile& reader) {
    const Tags::ID3v2Tag::CID3v2* id3v2 = reader.GetID3v2Tag();
    json.Bool("id3v1", reader.HasID3v1())
        .Value("id3v2", id3v2 ? id3v2->GetMajorVersion() : 0)
        .Value("audioStart", quint64(reader.GetAudioStart()));

    json.BeginObject("mpeg");
    if (const Tags::CMpegProperties* mpeg = reader.GetProperties()) {
        json.Value("version", mpeg->GetVersion())
            .Value("layer", mpeg->GetLayer())
            .Value("channelMode", mpeg->GetChannelMode())
            .Value("emphasis", mpeg->GetEmphasis())
            .Bool("protected", mpeg->IsProtected())
            .Bool("copyrighted", mpeg->IsCopyrighted())
            .Bool("original", mpeg->IsOriginal());
    }
    json.EndObject();

    json.BeginArray("frames");
    if (id3v2) {
        for (const auto& frame : id3v2->GetFrames()) {
            json.BeginObject()
                .Value("id", frame->GetFrameHeader().GetId())
                .Value("text", frame->GetText())
                .EndObject();
        }
    }
    json.EndArray();
}

} // namespace

bool DescribeFile(const QString& path, QByteArray& line, QString& error) {
    const std::unique_ptr<Tags::CAudioFile> reader = Tags::OpenAudioFile(path, &error);
    CFileAssocData item;
    if (!item.ReadFileInfo(*reader)) {
        error = UndecodableNameReason(path, error);
        return false;
    }
    CJsonWriter json;
    json.BeginObject();
    WriteItem(json, item);
    const QString format = Tags::AudioFormatName(FormatOf(*reader));
    if (!format.isEmpty())
        json.Value("format", format);
    if (reader->GetFormat() == Tags::EAudioFormat::Mp3)
        WriteMpegFacts(json, static_cast<const Tags::CMpegFile&>(*reader));
    json.EndObject();
    line = json.Bytes();
    return true;
}

int RunInfo(const QStringList& paths, std::FILE* out, std::FILE* err) {
    int status = 0;
    for (const QString& path : paths) {
        QByteArray line;
        QString error;
        if (DescribeFile(path, line, error)) {
            line.append('\n');
            std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), out);
        } else {
            // The lines before an error come out before it; the others leave in full buffers
            // rather than one write each.
            std::fflush(out);
            PrintError(err, path + u": "_qs + error);
            status = 1;
        }
    }
    std::fflush(out);
    return status;
}

} // namespace Cli
