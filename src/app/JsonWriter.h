#pragma once
// A small streaming JSON writer for the dump: objects, arrays, numbers and UTF-8 strings,
// indented two spaces a level. Deep nesting is indented no further than kMaxIndentLevels, so that
// the text grows with the number of values, not with their depth.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::app {

class JsonWriter {
public:
    static constexpr std::size_t kMaxIndentLevels = 32;

    // Takes the text in pieces as it is written; false when it cannot, which stops the writer.
    using Sink = std::function<bool(std::string_view)>;

    // Keeps the whole text, for text().
    JsonWriter() = default;
    // Hands the text to the sink as it grows; only a bounded piece is held at any time.
    explicit JsonWriter(Sink sink);

    void beginObject(std::string_view key = {});
    void endObject();
    void beginArray(std::string_view key = {});
    void endArray();
    void number(std::string_view key, std::int64_t value);
    void number(std::int64_t value);
    void string(std::string_view key, std::string_view utf8);
    void boolean(std::string_view key, bool value);

    // Hands what is left to the sink. False when the sink refused any piece.
    bool finish();
    // True once the sink refused a piece; nothing more is written after that.
    bool failed() const { return m_failed; }
    // The whole text of a writer without a sink.
    const std::string& text() const { return m_out; }

private:
    void element(std::string_view key);
    void quoted(std::string_view utf8);
    void indent(std::size_t levels);
    void flushIfFull();

    Sink m_sink;
    bool m_failed = false;
    std::string m_out;
    std::vector<bool> m_hasElements; // one per open container
};

} // namespace quillet::app
