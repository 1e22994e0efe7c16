// Converting FILES FLAC files of 3 to 5 minutes (default 200, 44.1 kHz stereo, made with ffmpeg)
// to MP3 V2 and to Opus 128k with the conversion pool, one worker per core, against the same
// conversions by the `ffmpeg` command run one per core (`xargs -P$(nproc)`), side by side in one
// run. The sources are kept in FOLDER (default `corvalen-convert-bench` in the temporary folder)
// for the next run; the outputs go to a temporary folder and are removed.
//
//   build/release/bench/convert_bench [FILES] [FOLDER]
#include "convert/ConvertDecision.h"
#include "convert/ConvertPool.h"
#include "convert/ReaderTags.h"
#include "tags/AudioFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// The distinct lengths the sources have, in seconds; the files cycle through them.
constexpr int kLengths[] = {180, 215, 240, 270, 300};

bool Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        return false;
    }
    return true;
}

// One FLAC file per distinct length, made with ffmpeg, then copies up to `count` files.
QStringList MakeSources(const QString& folder, int count) {
    QDir().mkpath(folder);
    QStringList made;
    for (int length : kLengths) {
        const QString path = folder + u"/tone-%1.flac"_qs.arg(length);
        if (!QFile::exists(path) &&
            !Run(u"ffmpeg"_qs,
                 {u"-nostdin"_qs, u"-v"_qs, u"error"_qs, u"-f"_qs, u"lavfi"_qs, u"-i"_qs,
                  u"sine=frequency=440:sample_rate=44100:duration=%1"_qs.arg(length), u"-ac"_qs,
                  u"2"_qs, u"-metadata"_qs, u"title=Tone %1"_qs.arg(length), u"-c:a"_qs, u"flac"_qs,
                  path})) {
            return {};
        }
        made.append(path);
    }
    QStringList sources;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + u"/song-%1.flac"_qs.arg(i, 4, 10, QLatin1Char('0'));
        if (!QFile::exists(path) && !QFile::copy(made[i % made.size()], path))
            return {};
        sources.append(path);
    }
    return sources;
}

double OursSeconds(const QStringList& sources, const QString& outFolder,
                   Convert::ETargetFormat target) {
    QDir().mkpath(outFolder);
    std::vector<Convert::tagCONVERT_JOB> jobs;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < sources.size(); ++i) {
        Convert::tagCONVERT_JOB job;
        job.strSource = sources[i];
        job.strOutput = outFolder + u"/%1.%2"_qs.arg(i).arg(Convert::TargetExtension(target));
        job.settings = Convert::DefaultSettings(target);
        job.tags = Convert::ConvertTagsOf(*Tags::OpenAudioFile(job.strSource));
        jobs.push_back(std::move(job));
    }
    Convert::CConvertPool pool(std::move(jobs));
    Convert::tagCONVERT_RESULT result;
    while (pool.TakeNext(&result)) {
        if (result.eStatus != Convert::EConvertStatus::Done) {
            std::fprintf(stderr, "conversion failed: %s\n", qPrintable(result.strReason));
            std::exit(1);
        }
    }
    return timer.nsecsElapsed() / 1e9;
}

double FfmpegSeconds(const QStringList& sources, const QString& outFolder,
                     const QString& encoderArgs, const QString& extension) {
    QDir().mkpath(outFolder);
    // xargs hands each source to one ffmpeg, as many at once as there are cores.
    const QString script =
        u"printf '%s\\0' \"$@\" | xargs -0 -P\"$(nproc)\" -I{} sh -c "
        "'ffmpeg -nostdin -v error -y -i \"$1\" -map 0:a %1 \"%2/$(basename \"$1\").%3\"' _ {}"_qs
            .arg(encoderArgs, outFolder, extension);
    QElapsedTimer timer;
    timer.start();
    if (!Run(u"bash"_qs, QStringList{u"-c"_qs, script, u"bench"_qs} + sources))
        std::exit(1);
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 200;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                    : QDir::tempPath() + u"/corvalen-convert-bench"_qs;
    if (count <= 0 || QStandardPaths::findExecutable(u"ffmpeg"_qs).isEmpty()) {
        std::fprintf(stderr, "usage: convert_bench [FILES] [FOLDER] (needs ffmpeg)\n");
        return 2;
    }
    const QStringList sources = MakeSources(folder, count);
    if (sources.isEmpty())
        return 1;
    QTemporaryDir out;
    std::printf("%d FLAC files of 3 to 5 minutes, %u cores\n", count,
                std::thread::hardware_concurrency());
    std::printf("%-12s %12s %12s %8s\n", "target", "ours (s)", "ffmpeg (s)", "ratio");
    struct tagTARGET {
        Convert::ETargetFormat eTarget;
        const char* szName;
        QString strFfmpegArgs;
    };
    const tagTARGET targets[] = {
        {Convert::ETargetFormat::Mp3, "MP3 V2", u"-c:a libmp3lame -q:a 2"_qs},
        {Convert::ETargetFormat::Opus, "Opus 128k", u"-c:a libopus -b:a 128k"_qs},
    };
    for (const tagTARGET& target : targets) {
        const QString extension = Convert::TargetExtension(target.eTarget);
        const double ours =
            OursSeconds(sources, out.filePath(u"ours-"_qs + extension), target.eTarget);
        const double ffmpeg = FfmpegSeconds(sources, out.filePath(u"ffmpeg-"_qs + extension),
                                            target.strFfmpegArgs, extension);
        std::printf("%-12s %12.2f %12.2f %8.2f\n", target.szName, ours, ffmpeg, ours / ffmpeg);
        std::fflush(stdout);
    }
    return 0;
}
