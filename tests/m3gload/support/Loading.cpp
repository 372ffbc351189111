// Loads for the loader tests, all through Loader::load(data, 0).
#include "m3gload/support/Loading.h"

#include "java/io/IOException.h"
#include "m3g/Loader.h"

#include <gtest/gtest.h>

namespace kxemu::test {

using javax::microedition::m3g::Loader;

Roots loadBytes(const SceneWriter& file) {
    return Loader::load(file.array(), 0);
}

Roots loadRecords(const std::vector<Record>& records) {
    return loadBytes(SceneWriter().header().section(records));
}

std::string ioMessage(const std::function<void()>& load) {
    try {
        load();
    } catch (const java::io::IOException& error) {
        return error.getMessage().toStdString();
    }
    ADD_FAILURE() << "the load did not fail with an IOException";
    return {};
}

std::string loadFailure(const std::vector<Record>& records) {
    return ioMessage([&] { loadRecords(records); });
}

} // namespace kxemu::test
