#include "engine/Transcoder.h"

#include "engine/ConversionPass.h"
#include "engine/MediaTime.h"
#include "engine/PassStatsFile.h"
#include "engine/ProgressReporter.h"
#include "engine/TargetFile.h"
#include "engine/TextFormat.h"

#include <sys/resource.h>

namespace tezo {

namespace {

double CpuSeconds(const timeval& time) { return time.tv_sec + SecondsOfMicroseconds(time.tv_usec); }

} // namespace

Transcoder::Transcoder(const EngineOptions& options, ProgressReporter& reporter, const StopFlag* stopRequest)
    : m_options(options)
    , m_reporter(reporter)
    , m_stopRequest(stopRequest)
{
}

Transcoder::Outcome Transcoder::Run()
{
    // A target that cannot exist is refused before any work, not after a whole conversion.
    if (!TargetFile::CanBeMade(m_options.targetPath, m_reporter))
        return Outcome::Failed;
    const Outcome outcome = m_options.pass == 2 ? RunTwoPasses() : RunOnePass();
    if (outcome == Outcome::Complete && m_options.reportCpuTime)
        ReportCpuTime();
    return outcome;
}

Transcoder::Outcome Transcoder::RunOnePass()
{
    ConversionPass pass(m_options, m_reporter, m_stopRequest, PassRole::Single);
    if (!pass.Run())
        return Outcome::Failed;
    return pass.Stopped() ? Outcome::StoppedKept : Outcome::Complete;
}

Transcoder::Outcome Transcoder::RunTwoPasses()
{
    // Each pass reports half of the time line. The first pass is gone, with its source and
    // encoders, before the second begins.
    const PassStatsFile statsFile(m_options);
    if (!statsFile.CanBeWritten(m_reporter))
        return Outcome::Failed;
    std::string stats;
    double firstSeconds = 0.0;
    {
        m_reporter.SetTimeScale(0.0, 0.5);
        ConversionPass first(m_options, m_reporter, m_stopRequest, PassRole::First, std::string(), statsFile.Path());
        if (!first.Run())
            return Outcome::Failed;
        if (first.Stopped()) {
            // The first pass only measures: nothing has been written that could be kept.
            m_reporter.Error("the conversion was stopped during its first pass, before anything was written");
            return Outcome::Failed;
        }
        stats = first.TakeStats();
        firstSeconds = first.ExpectedSeconds();
    }
    m_reporter.SetTimeScale(firstSeconds / 2.0, 0.5);
    ConversionPass second(m_options, m_reporter, m_stopRequest, PassRole::Second, std::move(stats), statsFile.Path());
    if (!second.Run())
        return Outcome::Failed;
    return second.Stopped() ? Outcome::StoppedKept : Outcome::Complete;
}

void Transcoder::ReportCpuTime()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    m_reporter.Status(TextFormat::Printf("bench: utime=%.3fs stime=%.3fs maxrss=%ldkB", CpuSeconds(usage.ru_utime),
        CpuSeconds(usage.ru_stime), usage.ru_maxrss));
}

} // namespace tezo
