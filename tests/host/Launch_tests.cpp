// Reading the MIDlet class out of the manifest's "MIDlet-1:" attribute.
#include "host/Emulator.h"
#include "host/Launch.h"

#include <gtest/gtest.h>

using kxemu::Emulator;
using kxemu::Launch;

namespace {

// Feeds small manifests to Launch::manifestClassName and compares the class name it returns. Each
// case gives the text and the expected name, or null where the call must return a null string and
// report exactly one message on standard error. An output sink collects those messages while the
// call runs.
struct ManifestCase {
    const char* manifest;
    const char* className; // null: none, with a message on standard error
};

class ManifestClass : public testing::TestWithParam<ManifestCase> {};

TEST_P(ManifestClass, IsTheThirdFieldUpToCR) {
    std::vector<std::string> errors;
    // The sink refers to the local vector, so it is removed right after the call, before any check
    // can leave the test.
    Emulator::setOutputSink([&](bool toStandardError, const std::string& line) {
        if (toStandardError) {
            errors.push_back(line);
        }
    });
    const java::lang::String found = Launch::manifestClassName(GetParam().manifest);
    Emulator::setOutputSink({});
    if (GetParam().className) {
        EXPECT_EQ(found.toStdString(), GetParam().className);
        EXPECT_TRUE(errors.empty());
    } else {
        EXPECT_TRUE(found.isNull()) << found.toStdString();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("META-INF/MANIFEST.MF: ", 0), 0u) << errors[0];
    }
}

// Blanks and tabs around the third field are dropped, so "  Velloq \t" gives "Velloq", and a field
// of blanks only counts as none. A line ending in LF alone, or at the end of the text, is refused.
INSTANTIATE_TEST_SUITE_P(
    Manifests, ManifestClass,
    testing::Values(ManifestCase{"MIDlet-1: Velloq, /v.png, Velloq\r\n", "Velloq"},
                    ManifestCase{"A: 1\r\nMIDlet-1: Game,/i.png,  Velloq \t\r\nB: 2\r\n", "Velloq"},
                    ManifestCase{"MIDlet-1: Game, , pkg.Main\r\n", "pkg.Main"},
                    // Only the first "MIDlet-1:" counts.
                    ManifestCase{"MIDlet-1: A, a, First\r\nMIDlet-1: B, b, Second\r\n", "First"},
                    ManifestCase{"MIDlet-Name: Game\r\n", nullptr}, ManifestCase{"", nullptr},
                    ManifestCase{"MIDlet-1: Game, Velloq\r\nMIDlet-2: a, b, c\r\n", nullptr},
                    ManifestCase{"MIDlet-1: Game, /i.png, Velloq\n", nullptr},
                    ManifestCase{"MIDlet-1: Game, /i.png, Velloq", nullptr},
                    ManifestCase{"MIDlet-1: Game, /i.png,   \r\n", nullptr}));

} // namespace
