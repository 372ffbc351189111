/*
 * Keeps one process-wide map from resource name to a view of its bytes, where adding and finding
 * both take the mutex and strip one leading slash, so either spelling reaches the same entry.
 */
#include "core/Resources.h"

#include <map>
#include <mutex>
#include <string>

namespace kxemu {

namespace {

struct Table {
    std::mutex mutex;
    std::map<std::string, std::span<const std::uint8_t>, std::less<>> entries;
};

// Built on first use: registrations run from other translation units' static initialisers.
Table& table() {
    static Table instance;
    return instance;
}

std::string_view withoutLeadingSlash(std::string_view name) {
    return (!name.empty() && name.front() == '/') ? name.substr(1) : name;
}

} // namespace

Resources::Lookup Resources::find(std::string_view name) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.entries.find(withoutLeadingSlash(name));
    if (it == t.entries.end()) {
        return {};
    }
    return {true, it->second};
}

void Resources::add(std::string_view name, const std::uint8_t* data, std::size_t size) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    // A repeated name replaces the earlier entry. Only the pointer and size are kept, so the bytes
    // must outlive the table.
    t.entries[std::string(withoutLeadingSlash(name))] = {data, size};
}

} // namespace kxemu
