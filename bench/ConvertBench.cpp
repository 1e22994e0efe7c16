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

#include <sys/resource.h>

namespace {

// The distinct lengths the sources have, in seconds; the files cycle through them.
constexpr int kLengths[] = {180, 215, 240, 270, 300};

// Wall-clock and processor seconds of one side: on a machine shared with other work the
// processor time is the steadier figure.
struct tagTIMES {
    double dWall = 0;
    double dCpu = 0;
};

double CpuSeconds(int who) {
    rusage usage = {};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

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

tagTIMES OursTimes(const QStringList& sources, const QString& outFolder,
                   Convert::ETargetFormat target) {
    QDir().mkpath(outFolder);
    std::vector<Convert::tagCONVERT_JOB> jobs;
    QElapsedTimer timer;
    timer.start();
    const double cpu = CpuSeconds(RUSAGE_SELF);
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
    return {timer.nsecsElapsed() / 1e9, CpuSeconds(RUSAGE_SELF) - cpu};
}

tagTIMES FfmpegTimes(const QStringList& sources, const QString& outFolder,
                     const QString& encoderArgs, const QString& extension) {
    QDir().mkpath(outFolder);
    // xargs hands each source to one ffmpeg, as many at once as there are cores.
    const QString script =
        u"printf '%s\\0' \"$@\" | xargs -0 -P\"$(nproc)\" -I{} sh -c "
        "'ffmpeg -nostdin -v error -y -i \"$1\" -map 0:a %1 \"%2/$(basename \"$1\").%3\"' _ {}"_qs
            .arg(encoderArgs, outFolder, extension);
    QElapsedTimer timer;
    timer.start();
    const double cpu = CpuSeconds(RUSAGE_CHILDREN);
    if (!Run(u"bash"_qs, QStringList{u"-c"_qs, script, u"bench"_qs} + sources))
        std::exit(1);
    return {timer.nsecsElapsed() / 1e9, CpuSeconds(RUSAGE_CHILDREN) - cpu};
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
    std::printf("%-10s %10s %10s %6s %10s %10s %6s\n", "target", "ours (s)", "ffmpeg (s)", "ratio",
                "ours cpu", "ffmpeg cpu", "ratio");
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
        const tagTIMES ours =
            OursTimes(sources, out.filePath(u"ours-"_qs + extension), target.eTarget);
        const tagTIMES ffmpeg = FfmpegTimes(sources, out.filePath(u"ffmpeg-"_qs + extension),
                                            target.strFfmpegArgs, extension);
        std::printf("%-10s %10.2f %10.2f %6.2f %10.2f %10.2f %6.2f\n", target.szName, ours.dWall,
                    ffmpeg.dWall, ours.dWall / ffmpeg.dWall, ours.dCpu, ffmpeg.dCpu,
                    ours.dCpu / ffmpeg.dCpu);
        std::fflush(stdout);
    }
    return 0;
}
