/*
 * Keeps one process-wide map from font request and text to prepared pixels, guarded by one mutex.
 * A lookup either returns a settled entry, records a first ask and returns null, or releases the
 * lock, calls make and stores the outcome under a second lock. Failed attempts are stored too, so
 * they are not repeated while their entry lasts.
 */
#include "platform/PreparedTextCache.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quillet::platform {

namespace {

// Every field of the request and the bytes, as one string.
std::string keyOf(const DeviceFontRequest& r, std::string_view bytes) {
    // The face name's length is part of the fixed-size prefix, so name "ab" with text "c" and name
    // "a" with text "bc" give different keys.
    const int numbers[] = {r.height,
                           r.width,
                           r.font.height,
                           r.font.width,
                           r.font.escapement,
                           r.font.weight,
                           r.font.italic,
                           r.font.underline,
                           r.font.strikeout,
                           r.font.charSet,
                           r.font.pitchAndFamily,
                           static_cast<int>(r.font.quality),
                           static_cast<int>(r.font.faceName.size())};
    std::string key(sizeof numbers, '\0');
    std::memcpy(key.data(), numbers, sizeof numbers);
    key += r.font.faceName;
    key += bytes;
    return key;
}

// With both fields at their defaults the entry only records an ask, and the next find goes on to
// make the text.
struct Entry {
    std::shared_ptr<const PreparedText> prepared; // null while only asked for once
    bool unkept = false;                          // prepared and found too large to keep
};

std::mutex& lock() {
    static std::mutex m;
    return m;
}

std::unordered_map<std::string, Entry>& entries() {
    static std::unordered_map<std::string, Entry> map;
    return map;
}

} // namespace

std::shared_ptr<const PreparedText>
PreparedTextCache::find(const DeviceFontRequest& request, std::string_view bytes, bool makeNow,
                        const std::function<std::shared_ptr<const PreparedText>()>& make) {
    std::string key = keyOf(request, bytes);
    {
        const std::lock_guard guard(lock());
        auto& map = entries();
        const auto found = map.find(key);
        // For an unkept entry this returns null without calling make again.
        if (found != map.end() && (found->second.prepared || found->second.unkept)) {
            return found->second.prepared;
        }
        if (found == map.end() && !makeNow) {
            if (map.size() >= kMaxEntries) {
                map.clear();
            }
            // The key is moved from only on this path, which returns; the paths that go on to make
            // still need it.
            map.emplace(std::move(key), Entry{});
            return nullptr;
        }
    }
    // Made without the lock: another thread may make the same one meanwhile, and either is kept.
    std::shared_ptr<const PreparedText> prepared = make();
    const std::lock_guard guard(lock());
    auto& map = entries();
    if (map.size() >= kMaxEntries) {
        // Texts already handed out survive the clearing, because their callers share ownership.
        map.clear();
    }
    Entry& entry = map[std::move(key)];
    entry.prepared = prepared;
    entry.unkept = !prepared;
    return prepared;
}

} // namespace quillet::platform
