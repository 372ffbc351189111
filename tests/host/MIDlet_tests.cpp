// The MIDlet side of the lifecycle: the registry by class name, notifyDestroyed, the fixed
// answers, and platformRequest handing the URL to the desktop's opener as one argument.
#include "host/Emulator.h"
#include "host/MIDletRegistry.h"
#include "midp/midlet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using javax::microedition::midlet::MIDlet;
using kxemu::MIDletRegistry;

namespace {

// Covers how a MIDlet class is found by name, created and ended, and how platformRequest reaches
// the desktop. Classes registered with KX_MIDLET are created through MIDletRegistry, including one
// that is no MIDlet and one whose constructor throws. For platformRequest, a fixture puts its own
// xdg-open script first on PATH; the script records its arguments in a file and the test waits for
// that file.
class RegisteredMIDlet : public MIDlet {
public:
    void startApp() override {}
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

struct RegisteredNonMIDlet {
    static inline int constructed = 0;
    RegisteredNonMIDlet() { ++constructed; }
};

struct ThrowingConstructor : MIDlet {
    ThrowingConstructor() { throw java::lang::IllegalStateException("no"); }
    void startApp() override {}
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

} // namespace

KX_MIDLET(RegisteredMIDlet);
// Registration accepts a class that is no MIDlet; the refusal comes only when an instance is asked
// for.
KX_MIDLET(RegisteredNonMIDlet);
KX_MIDLET(ThrowingConstructor);

TEST(MIDletRegistry, CreatesRegisteredClassesByName) {
    std::shared_ptr<MIDlet> midlet = MIDletRegistry::newInstance("RegisteredMIDlet");
    ASSERT_TRUE(midlet);
    EXPECT_NE(dynamic_cast<RegisteredMIDlet*>(midlet.get()), nullptr);
    EXPECT_EQ(MIDlet::currentMIDlet.load(), midlet.get());
    EXPECT_NE(MIDletRegistry::newInstance("RegisteredMIDlet"), midlet) << "a new instance each";
}

TEST(MIDletRegistry, RefusesUnknownAndNonMIDletClasses) {
    // Only the case of the letters differs from the registered name, so the lookup is
    // case-sensitive.
    EXPECT_THROW(MIDletRegistry::newInstance("registeredmidlet"),
                 java::lang::ClassNotFoundException);
    EXPECT_THROW(MIDletRegistry::newInstance(nullptr), java::lang::ClassNotFoundException);
    // The count is compared with its earlier value because it is static and need not be zero when
    // the test runs again in the same process.
    const int before = RegisteredNonMIDlet::constructed;
    EXPECT_THROW(MIDletRegistry::newInstance("RegisteredNonMIDlet"),
                 java::lang::ClassCastException);
    EXPECT_EQ(RegisteredNonMIDlet::constructed, before + 1) << "constructed, then refused";
    // The constructor's own exception comes through with its type unchanged.
    EXPECT_THROW(MIDletRegistry::newInstance("ThrowingConstructor"),
                 java::lang::IllegalStateException);
}

TEST(MIDlet, FixedAnswersAndNotifyDestroyed) {
    RegisteredMIDlet midlet;
    EXPECT_TRUE(midlet.getAppProperty("MIDlet-Name").isNull());
    EXPECT_EQ(midlet.checkPermission("javax.microedition.io.Connector.http"), 0);
    // Cleared first so that the value read below can only come from notifyDestroyed, and cleared
    // again afterwards because it is process-wide.
    kxemu::Emulator::emuForceExit = false;
    midlet.notifyDestroyed();
    EXPECT_TRUE(kxemu::Emulator::emuForceExit);
    kxemu::Emulator::emuForceExit = false;
}

namespace {

// Puts a stand-in xdg-open first on PATH that writes its arguments, one per line, to a file.
class FakeOpener : public testing::Test {
protected:
    std::filesystem::path dir;
    std::filesystem::path record;
    std::string oldPath;

    void SetUp() override {
        // The process id in the name keeps test processes that run side by side out of each
        // other's directory.
        dir = std::filesystem::temp_directory_path() / ("kx_opener_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        record = dir / "opened.txt";
        // A record left by an earlier run would make opened return at once with old arguments.
        std::filesystem::remove(record);
        const std::filesystem::path script = dir / "xdg-open";
        // The script writes the argument count first and then each argument on its own line. It
        // writes to a .tmp file and renames it, so the record appears complete and a waiting
        // reader cannot see half of it.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << record.string()
                              << ".tmp\" && mv \"" << record.string() << ".tmp\" \""
                              << record.string() << "\"\n";
        // The script needs the execute permission, or the search along PATH would not run it.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // Copied into a string because setenv may invalidate the pointer that getenv returned.
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", oldPath.c_str(), 1);
        std::filesystem::remove_all(dir);
    }
    // The opener's arguments once it has run, or nothing after `wait`.
    std::vector<std::string> opened(std::chrono::milliseconds wait) {
        const auto until = std::chrono::steady_clock::now() + wait;
        // The wait is for the file and not for a process, since the test holds no handle to the
        // opener.
        while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::vector<std::string> lines;
        std::ifstream in(record);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

} // namespace

TEST_F(FakeOpener, PlatformRequestPassesTheUrlAsOneArgument) {
    RegisteredMIDlet midlet;
    // A space, an ampersand, a quote, a semicolon and a command substitution: a shell would split
    // or expand this text. The recorded count of 1 and the unchanged URL show that none of that
    // happened.
    const std::string url = "https://example.org/a b?x=1&y=$(touch pwned)';ls";
    // The answer is false even though the opener runs, so the return value does not tell whether a
    // page was opened.
    EXPECT_FALSE(midlet.platformRequest(url.c_str()));
    EXPECT_EQ(opened(std::chrono::seconds(5)), (std::vector<std::string>{"1", url}));
}

TEST_F(FakeOpener, PlatformRequestWithTheErrorMarkerOpensNothing) {
    RegisteredMIDlet midlet;
    EXPECT_FALSE(midlet.platformRequest("http://example.org/_error_/page"));
    // That nothing happens can only be shown by waiting, so this check takes the full 300 ms.
    EXPECT_TRUE(opened(std::chrono::milliseconds(300)).empty());
}

TEST(MIDlet, PlatformRequestWithoutAnOpenerReturnsFalse) {
    // This test does not use the fixture, so it saves and restores PATH itself.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", "/nonexistent", 1);
    RegisteredMIDlet midlet;
    EXPECT_FALSE(midlet.platformRequest("http://example.org/"));
    ::setenv("PATH", oldPath.c_str(), 1);
}
