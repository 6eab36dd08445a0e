// The decoder's read-ahead: a thread of its own makes the next pieces of the title while the
// caller works on the last one, and the caller's calls meet it here.

#include "dvd/DvdTitleDecoder.h"

#include "dvd/DvdSectorStream.h"

namespace fw {

namespace {

// Pieces made ahead: a few pictures and their sound, some megabytes.
constexpr size_t kMostAhead = 16;

} // namespace

// Pauses are counted rather than flagged, so they may overlap: the thread goes on when the last
// one is gone.
class DvdTitleDecoder::Pause {
public:
    // Raising the count before waiting matters: a thread that finishes its piece meanwhile finds
    // m_pauses above zero and starts no other. Once this returns, the decoding state belongs to
    // the caller.
    explicit Pause(DvdTitleDecoder& decoder) : m_decoder(decoder)
    {
        std::unique_lock<std::mutex> lock(decoder.m_aheadLock);
        ++decoder.m_pauses;
        decoder.m_aheadChanged.wait(lock, [&] { return !decoder.m_producing; });
    }
    ~Pause()
    {
        {
            const std::lock_guard<std::mutex> lock(m_decoder.m_aheadLock);
            --m_decoder.m_pauses;
        }
        m_decoder.m_aheadChanged.notify_all();
    }
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

private:
    DvdTitleDecoder& m_decoder;
};

DvdTitleDecoder::~DvdTitleDecoder()
{
    // Without a running thread there is nothing to wake or join. Otherwise a piece being made is
    // finished first, since m_closing is looked at only between pieces.
    if (!m_reader.joinable())
        return;
    {
        const std::lock_guard<std::mutex> lock(m_aheadLock);
        m_closing = true;
    }
    m_aheadChanged.notify_all();
    m_reader.join();
}

void DvdTitleDecoder::ReadAhead()
{
    std::unique_lock<std::mutex> lock(m_aheadLock);
    for (;;) {
        m_aheadChanged.wait(lock, [this] {
            return m_closing || (m_pauses == 0 && !m_aheadStopped && m_ahead.size() < kMostAhead);
        });
        if (m_closing)
            return;
        m_producing = true;
        // Produce runs unlocked so that Next can take finished pieces meanwhile; m_producing keeps
        // a pausing caller out of the decoding state.
        lock.unlock();
        Piece piece;
        piece.result = Produce(piece.frame);
        // The reason is copied while m_producing is still set; after that, a caller's pause may
        // let Reset clear it.
        if (piece.result == Result::Failed) {
            piece.errorCode = m_errorCode;
            piece.error = m_error;
        }
        lock.lock();
        m_producing = false;
        m_aheadStopped = piece.result != Result::Frame;
        m_ahead.push_back(std::move(piece));
        m_aheadChanged.notify_all();
    }
}

DvdTitleDecoder::Result DvdTitleDecoder::Next(DvdFrame& frame)
{
    std::unique_lock<std::mutex> lock(m_aheadLock);
    m_aheadChanged.wait(lock, [this] { return !m_ahead.empty(); });
    Piece& piece = m_ahead.front();
    if (piece.result != Result::Frame) {
        // The end or the failure stays, for every call until a seek or Reset.
        m_handedErrorCode = piece.errorCode;
        m_handedError = piece.error;
        return piece.result;
    }
    frame = std::move(piece.frame);
    m_ahead.pop_front();
    // The removal may have made room below kMostAhead, so the thread is woken, with the lock
    // already free for it.
    lock.unlock();
    m_aheadChanged.notify_all();
    if (frame.kind == DvdFrame::Kind::Picture)
        m_time.store(static_cast<double>(frame.ticks) / DvdTimeline::kTicksPerSecond);
    return Result::Frame;
}

bool DvdTitleDecoder::Seek(uint32_t sector)
{
    const Pause pause(*this);
    // A refused seek leaves the queue alone: pieces made before it are still handed out.
    if (!SeekNow(sector))
        return false;
    // This lock is declared after the pause and so released before it, which matters because the
    // pause's destructor takes the same mutex.
    const std::lock_guard<std::mutex> lock(m_aheadLock);
    m_ahead.clear();
    m_aheadStopped = false;
    return true;
}

void DvdTitleDecoder::Reset()
{
    const Pause pause(*this);
    ForgetFailure();
    m_handedErrorCode = 0;
    m_handedError.clear();
    const std::lock_guard<std::mutex> lock(m_aheadLock);
    // Only a failure is taken off, and it can only be last. Good pieces queued before it are kept,
    // and an End stays in place.
    if (!m_ahead.empty() && m_ahead.back().result == Result::Failed) {
        m_ahead.pop_back();
        m_aheadStopped = false;
    }
}

} // namespace fw
