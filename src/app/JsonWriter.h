#pragma once
// A small streaming JSON writer for the dump: objects, arrays, numbers and UTF-8 strings,
// indented two spaces.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::app {

class JsonWriter {
public:
    void beginObject(std::string_view key = {});
    void endObject();
    void beginArray(std::string_view key = {});
    void endArray();
    void number(std::string_view key, std::int64_t value);
    void number(std::int64_t value);
    void string(std::string_view key, std::string_view utf8);
    void boolean(std::string_view key, bool value);

    const std::string& text() const { return m_out; }

private:
    void element(std::string_view key);
    void quoted(std::string_view utf8);

    std::string m_out;
    std::vector<bool> m_hasElements; // one per open container
};

} // namespace quillet::app
