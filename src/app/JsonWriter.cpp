/*
 * Builds JSON text piece by piece in a string and, when there is a sink, hands that string on
 * whenever it has grown enough. A stack with one flag per open container decides on commas, line
 * breaks and indentation. Begin and end calls must be paired, and a writer with a sink needs
 * finish at the end to pass on the rest.
 */
#include "app/JsonWriter.h"

#include <algorithm>
#include <cstdio>

namespace quillet::app {

namespace {

// A writer with a sink hands its text on once it holds this much.
constexpr std::size_t kFlushSize = 64 * 1024;

} // namespace

JsonWriter::JsonWriter(Sink sink) : m_sink(std::move(sink)) {}

void JsonWriter::indent(std::size_t levels) {
    m_out.append(2 * std::min(levels, kMaxIndentLevels), ' ');
}

void JsonWriter::flushIfFull() {
    if (m_sink && m_out.size() >= kFlushSize) {
        // Once a piece is refused, the || keeps the sink from being called again. The text is
        // cleared either way, so a failed writer does not pile it up.
        m_failed = m_failed || !m_sink(m_out);
        m_out.clear();
    }
}

bool JsonWriter::finish() {
    if (m_sink && !m_out.empty()) {
        m_failed = m_failed || !m_sink(m_out);
        m_out.clear();
    }
    return !m_failed;
}

// Runs before each value. The first element in a container gets only a line break, later ones a
// comma too; at the top level there is neither.
void JsonWriter::element(std::string_view key) {
    flushIfFull();
    if (!m_hasElements.empty()) {
        m_out += m_hasElements.back() ? ",\n" : "\n";
        m_hasElements.back() = true;
        indent(m_hasElements.size());
    }
    if (!key.empty()) {
        quoted(key);
        m_out += ": ";
    }
}

void JsonWriter::quoted(std::string_view s) {
    m_out += '"';
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            m_out += "\\\"";
            break;
        case '\\':
            m_out += "\\\\";
            break;
        case '\n':
            m_out += "\\n";
            break;
        case '\r':
            m_out += "\\r";
            break;
        case '\t':
            m_out += "\\t";
            break;
        default:
            // Compared as unsigned, because a signed char from 0x80 up would be negative and the
            // bytes of UTF-8 text would be escaped.
            if (u < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", u);
                m_out += buf;
            } else {
                m_out += c;
            }
        }
    }
    m_out += '"';
}

void JsonWriter::beginObject(std::string_view key) {
    element(key);
    m_out += '{';
    m_hasElements.push_back(false);
}

// Needs an open container, as back() on an empty stack is undefined. An object without members
// stays on one line as {}.
void JsonWriter::endObject() {
    const bool had = m_hasElements.back();
    m_hasElements.pop_back();
    if (had) {
        m_out += '\n';
        indent(m_hasElements.size());
    }
    m_out += '}';
    if (m_hasElements.empty()) {
        m_out += '\n';
    }
}

void JsonWriter::beginArray(std::string_view key) {
    element(key);
    m_out += '[';
    m_hasElements.push_back(false);
}

void JsonWriter::endArray() {
    const bool had = m_hasElements.back();
    m_hasElements.pop_back();
    if (had) {
        m_out += '\n';
        indent(m_hasElements.size());
    }
    m_out += ']';
}

void JsonWriter::number(std::string_view key, std::int64_t value) {
    element(key);
    m_out += std::to_string(value);
}

void JsonWriter::number(std::int64_t value) {
    number({}, value);
}

void JsonWriter::string(std::string_view key, std::string_view utf8) {
    element(key);
    quoted(utf8);
}

void JsonWriter::boolean(std::string_view key, bool value) {
    element(key);
    m_out += value ? "true" : "false";
}

} // namespace quillet::app
