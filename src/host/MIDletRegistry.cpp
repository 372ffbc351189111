/*
 * Keeps one process-wide map from class name to factory, guarded by a mutex. add() fills it and
 * newInstance() looks a name up, then runs the factory found.
 */
#include "host/MIDletRegistry.h"

#include <map>
#include <mutex>

namespace kxemu {

namespace {

struct Table {
    std::mutex mutex;
    std::map<java::lang::String, MIDletRegistry::Factory,
             decltype([](const java::lang::String& a, const java::lang::String& b) {
                 return a.compareTo(b) < 0;
             })>
        factories;
};

// Built on first use: registrations run from other files' static initialisers.
Table& table() {
    static Table instance;
    return instance;
}

} // namespace

void MIDletRegistry::add(const java::lang::String& className, Factory factory) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    // Adding a name again replaces its factory.
    t.factories[className] = std::move(factory);
}

std::shared_ptr<MIDletRegistry::MIDlet>
MIDletRegistry::newInstance(const java::lang::String& className) {
    Factory factory;
    {
        Table& t = table();
        std::lock_guard lock(t.mutex);
        // A null name counts as not found and never reaches compareTo().
        auto it = className.isNull() ? t.factories.end() : t.factories.find(className);
        if (it == t.factories.end()) {
            throw java::lang::ClassNotFoundException(className);
        }
        // Copied so the constructor runs after the lock is released and may itself use the
        // registry.
        factory = it->second;
    }
    return factory();
}

} // namespace kxemu
