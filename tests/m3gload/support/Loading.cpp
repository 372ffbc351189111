// Loads for the loader tests, all through Loader::load(data, 0).
#include "m3gload/support/Loading.h"

#include "java/io/IOException.h"
#include "m3g/Loader.h"

#include <gtest/gtest.h>

#include <set>

namespace kxemu::test {

using javax::microedition::m3g::Loader;
using javax::microedition::m3g::Object3D;

// Wraps the loader so that a test can pass records and get back either the roots or the message of
// the expected error. Record lists become a complete file with a header and one section before
// they are loaded, and the failure helpers run that same path.
Roots loadBytes(const SceneWriter& file) {
    return Loader::load(file.array(), 0);
}

Roots loadRecords(const std::vector<Record>& records) {
    return loadBytes(SceneWriter().header().section(records));
}

// Exceptions of other types pass through to the caller. When nothing is thrown, the test is marked
// as failed but goes on with an empty message.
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

std::vector<std::shared_ptr<Object3D>> reachable(const Roots& roots) {
    std::vector<std::shared_ptr<Object3D>> found(roots.begin(), roots.end());
    std::set<const Object3D*> seen;
    for (const auto& root : found) {
        seen.insert(root.get());
    }
    // `found` is both the result and the work queue. It grows inside the loop, so it is walked by
    // index, as push_back may invalidate iterators.
    for (std::size_t next = 0; next < found.size(); ++next) {
        std::vector<std::shared_ptr<Object3D>> references;
        found[next]->collectReferences(references);
        for (auto& reference : references) {
            // insert() reports true only for an object not met before, so shared objects are added
            // once and cycles come to an end.
            if (reference && seen.insert(reference.get()).second) {
                found.push_back(std::move(reference));
            }
        }
    }
    return found;
}

} // namespace kxemu::test
