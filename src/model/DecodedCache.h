#pragma once
// What a renderer derives from an object and keeps with it (a decoded picture, laid-out text),
// opaque to the model. Several threads may paint the same object at once: the value is read and
// replaced atomically, and a value is never changed once published, so a reader keeps using the
// one it loaded while another thread replaces it. The value notes what it was made from; its
// user compares that with the object before using it, so an edit needs no step to clear it.
// Copying an object copies the value (it is still checked before use).

#include <atomic>
#include <memory>

namespace quillet::model {

class DecodedCache {
public:
    DecodedCache() = default;
    DecodedCache(const DecodedCache& other) noexcept : m_value(other.load()) {}
    DecodedCache& operator=(const DecodedCache& other) noexcept {
        if (this != &other) {
            store(other.load());
        }
        return *this;
    }

    std::shared_ptr<const void> load() const noexcept { return m_value.load(std::memory_order_acquire); }
    void store(std::shared_ptr<const void> value) const noexcept {
        m_value.store(std::move(value), std::memory_order_release);
    }
    void reset() const noexcept { store(nullptr); }
    // The value held now, for tests that check whether it was kept or replaced.
    const void* get() const noexcept { return load().get(); }

private:
    mutable std::atomic<std::shared_ptr<const void>> m_value;
};

} // namespace quillet::model
