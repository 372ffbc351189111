// libmpg123 is told to deliver signed 16-bit only, at any of its rates, mono or stereo as the
// stream is; a later change of format inside the stream ends the sound rather than garbling it.
#include "platform/audio/private/Mp3Decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace kxemu::platform::audio {

namespace {

constexpr std::size_t kFeedBytes = 4096;
// How far into the data the first frame may be (ID3 tags with pictures can be large).
constexpr std::size_t kMaxBytesBeforeFirstFrame = 1024 * 1024;

void initialiseLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

} // namespace

// Owns the mpg123 handle, so each early return in `open()` frees it. `bytesFed` counts the head as
// well as what is read from the source later.
struct Mp3Decoder::Handle {
    mpg123_handle* mh = nullptr;
    std::size_t bytesFed = 0;
    ~Handle() {
        if (mh) {
            mpg123_delete(mh);
        }
    }
};

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(ByteSource& source, std::vector<std::uint8_t> head,
                                             std::string& error) {
    initialiseLibrary();
    auto handle = std::make_unique<Handle>();
    int code = MPG123_OK;
    handle->mh = mpg123_new(nullptr, &code);
    if (!handle->mh) {
        error = std::string("MP3 decoder unavailable: ") + mpg123_plain_strerror(code);
        return nullptr;
    }
    mpg123_handle* mh = handle->mh;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clears the accepted formats first, as mpg123 starts out allowing others. The loop then adds
    // back 16-bit output at each rate the library lists.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) {
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_open_feed(mh) != MPG123_OK) {
        error = std::string("MP3 decoder unavailable: ") + mpg123_strerror(mh);
        return nullptr;
    }
    // The head goes in ahead of anything read from `source`, so the decoder sees the stream from
    // its beginning.
    if (!head.empty()) {
        mpg123_feed(mh, head.data(), head.size());
        handle->bytesFed = head.size();
    }
    auto decoder = std::make_unique<Mp3Decoder>(source, std::move(handle));
    if (!decoder->findFormat(error)) {
        return nullptr;
    }
    return decoder;
}

Mp3Decoder::Mp3Decoder(ByteSource& source, std::unique_ptr<Handle> handle)
    : m_source(source), m_handle(std::move(handle)), m_input(kFeedBytes) {}

// Defined here because destroying the `unique_ptr` needs the complete `Handle` type.
Mp3Decoder::~Mp3Decoder() = default;

// Feeds the decoder until it announces a format, which mpg123 does before handing out the first
// audio. `m_format` is fixed from then on, and a frame or an end that comes first counts as
// failure.
bool Mp3Decoder::findFormat(std::string& error) {
    for (;;) {
        switch (decodeFrame()) {
        case Step::NewFormat: {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(m_handle->mh, &rate, &channels, &encoding);
            m_format = PcmFormat{static_cast<int>(rate), channels};
            if (!isPlayable(m_format) || encoding != MPG123_ENC_SIGNED_16) {
                error = "unsupported MPEG audio format";
                return false;
            }
            return true;
        }
        case Step::NeedMore:
            // The limit is tested before feeding, so the total can pass it by up to one read. It
            // stops a long source with no MPEG audio in it from being read to its end.
            if (m_handle->bytesFed > kMaxBytesBeforeFirstFrame || !feedMore()) {
                error = "could not get audio input stream from input stream";
                return false;
            }
            break;
        case Step::Frame:
        case Step::End:
            error = "could not get audio input stream from input stream";
            return false;
        }
    }
}

bool Mp3Decoder::feedMore() {
    // Once the source has returned zero it is not asked again.
    if (m_sourceEnded) {
        return false;
    }
    const std::size_t n = m_source.read(m_input.data(), m_input.size());
    if (n == 0) {
        m_sourceEnded = true;
        return false;
    }
    mpg123_feed(m_handle->mh, m_input.data(), n);
    m_handle->bytesFed += n;
    return true;
}

Mp3Decoder::Step Mp3Decoder::decodeFrame() {
    off_t frameNumber = 0;
    unsigned char* audio = nullptr;
    std::size_t bytes = 0;
    const int code = mpg123_decode_frame(m_handle->mh, &frameNumber, &audio, &bytes);
    if (code == MPG123_OK) {
        // Copied because mpg123 reuses its buffer on the next decode call. This replaces whatever
        // was pending, so `read()` decodes only after the previous frame has been used up.
        m_pending.assign(audio, audio + bytes);
        m_pendingPosition = 0;
        return Step::Frame;
    }
    if (code == MPG123_NEED_MORE) {
        return Step::NeedMore;
    }
    if (code == MPG123_NEW_FORMAT) {
        return Step::NewFormat;
    }
    // The end of the stream and decoding errors both land here, so a damaged stream ends like a
    // finished one.
    return Step::End;
}

// Fills the buffer from pending bytes, decoding and feeding as needed, and returns less than
// `want` only once the sound has ended. The request is rounded down to whole sample frames: with
// 4-byte frames, 1023 becomes 1020. A buffer smaller than one frame gets 0, which looks the same
// as the end.
std::size_t Mp3Decoder::read(std::uint8_t* buffer, std::size_t length) {
    const std::size_t frameBytes = m_format.frameBytes();
    const std::size_t want = length / frameBytes * frameBytes;
    std::size_t written = 0;
    while (written < want) {
        if (m_pendingPosition < m_pending.size()) {
            const std::size_t n = std::min(want - written, m_pending.size() - m_pendingPosition);
            std::memcpy(buffer + written, m_pending.data() + m_pendingPosition, n);
            m_pendingPosition += n;
            written += n;
            continue;
        }
        // Tested only after the pending bytes are gone, so audio decoded before the end is still
        // delivered.
        if (m_ended) {
            break;
        }
        switch (decodeFrame()) {
        case Step::Frame:
            // Frames hold whole sample frames; trim anything odd so output stays aligned.
            m_pending.resize(m_pending.size() / frameBytes * frameBytes);
            break;
        case Step::NeedMore:
            // More input only makes another decode attempt possible, so the loop goes round again.
            // Without any, the sound is over.
            if (!feedMore()) {
                m_ended = true;
            }
            break;
        case Step::NewFormat: {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(m_handle->mh, &rate, &channels, &encoding);
            // An announcement that repeats the current format is harmless and decoding goes on. On
            // a real change, the bytes already written in this call are still returned.
            if (PcmFormat{static_cast<int>(rate), channels} != m_format) {
                m_ended = true;
            }
            break;
        }
        case Step::End:
            m_ended = true;
            break;
        }
    }
    return written;
}

} // namespace kxemu::platform::audio
