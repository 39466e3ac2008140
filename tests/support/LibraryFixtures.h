#pragma once
// Library files built from the format for tests, with the offsets of the words that reading
// clears or rebuilds.

#include "support/DrawingFixtures.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quillet::testing {

struct FixtureDependent {
    std::string name;
    int entry = 0;
};

struct FixtureSymbol {
    int number = 0;
    int readOnly = 0;
    std::optional<std::string> description; // stored with its NUL; none: length 0
    std::vector<int> indexes;
    DrawingFixture drawing;
};

struct LibraryFixture {
    Bytes bytes;
    std::set<std::size_t> ignoredWords;
};

// The word 17393, the header (handle words nonzero, reserved bytes not zero), the dependent
// records and the symbols in order, each entry's next word nonzero but in the last.
LibraryFixture LibraryBytes(const std::vector<FixtureDependent>& dependents,
                            const std::vector<FixtureSymbol>& symbols, int lastSymbolNumber);

// Three symbols: "Resistor, 10k" (read-only, used by dependents 0 and 1) holding every kind of
// content with nested symbols; number 5 without a description holding one Rectangle; and number 6
// "Capacitor" holding nothing. Two dependent records; last number issued 7.
LibraryFixture SampleLibrary();

// Offsets in SampleLibrary: where the dependent records start and where each symbol entry starts.
inline constexpr std::size_t kSampleDependentsAt = 2 + 268;

} // namespace quillet::testing
