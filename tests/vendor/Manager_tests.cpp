// Siemens' media Manager: no players, empty (not null) lists, the standard locators; and the
// package's exception as a game catches it.
#include "vendor/siemens/media.h"

#include "java/io.h"
#include "vendor/support/DebugLog.h"

#include <gtest/gtest.h>

using com::siemens::mp::media::Manager;
using com::siemens::mp::media::MediaException;
using java::lang::String;

namespace {

// Calls the Manager with real, null and locator arguments and expects the same empty outcome each
// time. The log is captured with debugging on, so the final check also rules out a class-opened
// line. List results are tested for null before their length is read, because a null array and an
// empty one are different answers.
TEST(SiemensManager, MakesNoPlayersAndListsNothing) {
    vendor_test::DebugLog log(true);
    auto stream =
        std::make_shared<java::io::ByteArrayInputStream>(java::lang::Array<jbyte>{1, 2, 3});
    EXPECT_EQ(Manager::createPlayer(stream, "audio/midi"), nullptr);
    EXPECT_EQ(stream->available(), 3); // not read
    EXPECT_EQ(Manager::createPlayer(nullptr, nullptr), nullptr);
    EXPECT_EQ(Manager::createPlayer(Manager::TONE_DEVICE_LOCATOR), nullptr);
    // The null query stands beside a protocol and a content type, showing that the filter never
    // changes the result.
    for (const String& query : {String(nullptr), String("http"), String("audio/midi")}) {
        const auto types = Manager::getSupportedContentTypes(query);
        ASSERT_FALSE(types.isNull());
        EXPECT_EQ(types.length(), 0);
        const auto protocols = Manager::getSupportedProtocols(query);
        ASSERT_FALSE(protocols.isNull());
        EXPECT_EQ(protocols.length(), 0);
    }
    // Each call gives a list of its own.
    EXPECT_NE(Manager::getSupportedContentTypes(nullptr).data(),
              Manager::getSupportedContentTypes(nullptr).data());
    Manager::playTone(60, 200, 100);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(Manager::MIDI_DEVICE_LOCATOR, String("device://midi"));
    EXPECT_EQ(Manager::TONE_DEVICE_LOCATOR, String("device://tone"));
}

// Catching by the base class proves the inheritance: an unrelated type would escape the handler
// and fail the test. The class name is read through that base reference, so it must come from the
// thrown object.
TEST(SiemensMediaException, CarriesItsReasonAndIsAnException) {
    try {
        throw MediaException("no player");
    } catch (const java::lang::Exception& e) {
        EXPECT_EQ(e.getMessage(), String("no player"));
        EXPECT_STREQ(e.getClassName(), "com.siemens.mp.media.MediaException");
    }
    // Without a reason the message is null, not an empty string.
    EXPECT_TRUE(MediaException().getMessage().isNull());
}

} // namespace
