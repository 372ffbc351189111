// Operations run on the game's thread; the end-of-track callback runs on the MIDI service's
// thread. Both change the sequencer and state under the player's lock.
#include "midp/media/private/PlayerImpl.h"

#include "core/Log.h"
#include "core/MidpConfig.h"
#include "midp/media/Manager.h"
#include "platform/audio/private/AudioSystem.h"
#include "platform/audio/private/MidiSequencer.h"

#include <vector>

namespace javax::microedition::media {

using kxemu::platform::audio::MidiSequence;
using kxemu::platform::audio::MidiSequencer;

namespace {

// The whole stream. Games hand over resource streams whose available() is the full size, but
// the rest is read too, so a stream that reports less loses nothing. A read error keeps what
// was read.
java::lang::Array<jbyte> readAll(const std::shared_ptr<java::io::InputStream>& stream) {
    std::vector<jbyte> bytes;
    if (!stream) {
        return java::lang::Array<jbyte>(bytes);
    }
    try {
        const jint available = stream->available();
        java::lang::Array<jbyte> chunk(std::max<jint>(available, 4096));
        for (;;) {
            const jint n = stream->read(chunk, 0, chunk.length());
            if (n <= 0) {
                break;
            }
            bytes.insert(bytes.end(), chunk.data(), chunk.data() + n);
        }
    } catch (const java::lang::Throwable&) {
        // Keep what was read.
    }
    return java::lang::Array<jbyte>(bytes);
}

} // namespace

PlayerImpl::PlayerImpl(std::shared_ptr<java::io::InputStream> stream)
    : PlayerBase(1), m_data(readAll(stream)) {
    if constexpr (kxemu::MidpConfig::KXCompleteMidp) {
        std::string error;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(m_data.data());
        m_sequence = MidiSequence::parse(bytes, static_cast<std::size_t>(m_data.length()), error);
        if (m_sequence) {
            m_durationMicros = m_sequence->microsAt(m_sequence->lengthTicks);
        }
    }
}

PlayerImpl::~PlayerImpl() {
    if (m_sequencer) {
        m_sequencer->close();
    }
}

void PlayerImpl::startSound() {
    if (m_sequencer) {
        stopSound(); // one MIDI player never plays two passes at once
    }
    std::string error;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(m_data.data());
    m_sequence = MidiSequence::parse(bytes, static_cast<std::size_t>(m_data.length()), error);
    if (!m_sequence) {
        kxemu::Log::printErrorLine("javax.sound.midi.InvalidMidiDataException: " +
                                   java::lang::String(error));
        return;
    }
    std::shared_ptr<MidiSequencer> sequencer =
        Manager::emuAudioSystem()->midi().openSequencer(error);
    if (!sequencer) {
        kxemu::Log::printLine("SimpleMidiPlayer.main(): can't get a Sequencer");
        kxemu::Log::printErrorLine("javax.sound.midi.MidiUnavailableException: " +
                                   java::lang::String(error));
        return;
    }
    std::shared_ptr<PlayerImpl> self = shared_from_this();
    sequencer->setEndOfTrackListener([self](MidiSequencer& ended) { self->onEndOfTrack(ended); });
    sequencer->setLoopCount(kxemu::MidpConfig::KXCompleteMidp ? 1 : loopCountLocked());
    sequencer->setSequence(*m_sequence);
    m_sequencer = sequencer;
    kxemu::Log::printLine("Player::public void setLoopCount(int loops)");
    sequencer->start();
}

void PlayerImpl::stopSound() {
    if (!m_sequencer) {
        return;
    }
    m_sequencer->stop();
    m_sequencer->close();
    m_sequencer.reset();
}

void PlayerImpl::onEndOfTrack(MidiSequencer& sequencer) {
    std::lock_guard lock(playerLock());
    sequencer.close();
    if (m_sequencer.get() != &sequencer) {
        return;
    }
    m_sequencer.reset();
    const jint loopCount = loopCountLocked();
    if (kxemu::MidpConfig::KXCompleteMidp && (loopCount < 0 || loopCount > 1)) {
        setLoopCountLocked(loopCount > 1 ? loopCount - 1 : loopCount);
        passEndedLocked();
        startLocked();
        return;
    }
    endedLocked();
}

void PlayerImpl::seekSound(jlong micros) {
    if (m_sequencer && m_sequence) {
        m_sequencer->seek(static_cast<int>(m_sequence->tickAt(micros)));
    }
}

// Takes effect at once: the sequencer counts the pass under way too (with the complete
// toolkit the player counts the passes itself).
void PlayerImpl::loopCountChanged(jint count) {
    if (!kxemu::MidpConfig::KXCompleteMidp && m_sequencer) {
        m_sequencer->setLoopCount(count);
    }
}

void PlayerImpl::setCurrent(bool current) {
    currentPlayerImpl.set(current ? shared_from_this() : nullptr);
}

void PlayerImpl::emuStopAllSounds() {
    if (std::shared_ptr<PlayerImpl> player = currentPlayerImpl.get()) {
        player->stop();
    }
}

bool PlayerImpl::emuHasSequencer() const {
    std::lock_guard lock(playerLock());
    return m_sequencer != nullptr;
}

} // namespace javax::microedition::media
