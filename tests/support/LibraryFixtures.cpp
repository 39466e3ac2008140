/*
 * Lays out a whole library file in one forward pass: header, dependents, then each symbol with its
 * drawing embedded. Offsets to ignore are collected along the way from the current length of the
 * output, so the order of the writes fixes them.
 */
#include "support/LibraryFixtures.h"

namespace quillet::testing {

LibraryFixture LibraryBytes(const std::vector<FixtureDependent>& dependents,
                            const std::vector<FixtureSymbol>& symbols, int lastSymbolNumber) {
    LibraryFixture f;
    Bytes& b = f.bytes;
    b.w(17393);
    b.w(0x5C4).w(0x5C8);
    // Must come before the write, while the size is still the offset of the word about to be
    // added, here 6.
    f.ignoredWords.insert(b.size());
    b.w(1); // modified
    b.w(static_cast<int>(dependents.size())).w(dependents.empty() ? 0 : 0x6A0).w(lastSymbolNumber);
    for (int i = 0; i < 128; ++i) {
        b.w(0x7100 + i);
    }
    for (const FixtureDependent& d : dependents) {
        b.w(0).w(0x1F2).text(d.name, 128).w(d.entry);
    }
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const FixtureSymbol& s = symbols[i];
        const bool last = i + 1 == symbols.size();
        b.w(0x800 + 2 * static_cast<int>(i)).w(s.description ? 0x900 : 0).w(s.readOnly).w(s.number);
        b.w(static_cast<int>(s.indexes.size())).w(s.indexes.empty() ? 0 : 0xA00);
        b.w(last ? 0 : 0x5C8 + 16 * static_cast<int>(i + 1)).w(i == 0 ? 0 : 0x5C8 + 16 * static_cast<int>(i));
        if (s.description) {
            // The stored length counts the NUL: "Capacitor" gives 10, then nine characters and the
            // zero.
            b.w(static_cast<int>(s.description->size() + 1)).raw(*s.description).b(0);
        } else {
            b.w(0);
        }
        for (const int index : s.indexes) {
            b.w(index);
        }
        // Drawing offsets count from the drawing's own start, so they are shifted before the
        // append moves the end: word 4 of a drawing placed at 300 becomes 304.
        for (const std::size_t at : s.drawing.ignoredWords) {
            f.ignoredWords.insert(b.size() + at);
        }
        b.append(s.drawing.bytes);
    }
    return f;
}

LibraryFixture SampleLibrary() {
    std::vector<FixtureSymbol> symbols(3);
    symbols[0] = {2, 1, std::string("Resistor, 10k"), {0, 1}, EverythingDrawing()};
    symbols[1] = {5, 0, std::nullopt, {}, BoxDrawing(100, 200, 1540, 920)};
    symbols[2] = {6, 0, std::string("Capacitor"), {1}, BoxDrawing(0, 0, 0, 0)};
    return LibraryBytes({{"/home/user/plan.qlp", 0}, {"/home/user/Other.qlb", 4}}, symbols, 7);
}

} // namespace quillet::testing
