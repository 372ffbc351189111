// Lets the platform's decoders read a game's java.io.InputStream. Read errors end the data,
// as a stream that stops delivering bytes would.
#pragma once

#include "java/io.h"
#include "platform/audio/private/ByteSource.h"

#include <memory>

namespace javax::microedition::media {

class StreamByteSource final : public kxemu::platform::audio::ByteSource {
public:
    explicit StreamByteSource(std::shared_ptr<java::io::InputStream> stream);
    std::size_t read(std::uint8_t* buffer, std::size_t length) override;

private:
    std::shared_ptr<java::io::InputStream> m_stream;
    java::lang::Array<jbyte> m_chunk = java::lang::Array<jbyte>(4096);
    bool m_ended = false;
};

} // namespace javax::microedition::media
