/*
 * Writes a library as one JSON object: a header, the dependents, then the symbols with their
 * drawings. Each drawing goes through the same member writer as a drawing dump, so both forms show
 * the same fields. The caller supplies the writer and learns from the result whether its sink took
 * all the text.
 */
#include "app/LibraryJson.h"

#include "app/DocumentJson.h"
#include "app/JsonWriter.h"
#include "model/DrawingDocument.h"
#include "model/LibraryDocument.h"
#include "model/Windows1252.h"

namespace quillet::app {

using namespace quillet::model;

namespace {

void WriteDependents(JsonWriter& json, const LibraryDocument& library) {
    json.beginArray("dependents");
    for (const DependentRecord& r : library.dependents) {
        json.beginObject();
        json.string("dependentName", PathText(r.name));
        json.number("dependentEntry", r.entry);
        json.endObject();
    }
    json.endArray();
}

void WriteSymbol(JsonWriter& json, const SymbolEntry& entry) {
    json.beginObject();
    json.number("entryNumber", entry.entryNumber);
    json.number("readOnly", entry.readOnly);
    // The member is left out when the entry has no description, which keeps that case apart from
    // an empty one.
    if (entry.description) {
        json.string("description", Windows1252ToUtf8(DescriptionText(entry)));
    }
    json.beginArray("dependentIndexes");
    for (const std::uint16_t index : entry.dependentIndexes) {
        json.number(index);
    }
    json.endArray();
    json.beginObject("drawing");
    WriteDrawingMembers(*entry.drawing, json);
    json.endObject();
    json.endObject();
}

} // namespace

bool WriteLibraryJson(const LibraryDocument& library, JsonWriter& json) {
    json.beginObject();
    json.string("kind", "library");
    json.beginObject("header");
    json.number("modified", library.modified);
    json.number("dependentCount", static_cast<std::int64_t>(library.dependents.size()));
    json.number("lastSymbolNumber", library.lastSymbolNumber);
    json.endObject();
    WriteDependents(json, library);
    json.beginArray("symbols");
    for (const auto& entry : library.symbols) {
        WriteSymbol(json, *entry);
        // Checked after each symbol, so no further drawings are walked once the sink has refused.
        // The closing calls below still run to keep the containers paired.
        if (json.failed()) {
            break;
        }
    }
    json.endArray();
    json.endObject();
    return json.finish();
}

} // namespace quillet::app
