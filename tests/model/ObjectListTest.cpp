/*
 * Checks the order kept by a list of drawing objects under operations at both ends and in the
 * middle. Objects are marked with numbers in their group word, so the order of a list can be read
 * off as plain numbers, forward or backward. The long test applies each random operation to the
 * list and to a deque of numbers, then compares the two after every step. The short one follows a
 * list through being moved from, refilled and assigned over.
 */
#include "model/ObjectList.h"
#include "model/DrawObject.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

namespace quillet::model {
namespace {

// An object told apart by its group word.
ObjectPtr Numbered(std::uint16_t n) {
    // The group word serves only as a label here; the kind of object plays no part in the order.
    auto o = MakeObject(ObjectType::Rectangle);
    o->group = n;
    return o;
}

std::vector<std::uint16_t> Forward(const ObjectList& list) {
    std::vector<std::uint16_t> out;
    for (const DrawObject& o : list) {
        out.push_back(o.group);
    }
    return out;
}

std::vector<std::uint16_t> Backward(const ObjectList& list) {
    std::vector<std::uint16_t> out;
    // Walks the reverse iterators on their own rather than reversing Forward, so that a fault in
    // either direction shows.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        out.push_back(it->group);
    }
    return out;
}

// Random runs of every operation that changes the order, each checked against a plain deque of the
// same numbers: growing at the front past the room there, taking the front while the back grows,
// splicing into a list with and without room in front.
TEST(ObjectListTest, KeepsTheOrderOfAPlainDequeThroughEveryOperation) {
    // The fixed seed repeats the same operations on each run, so a failure reported at some step
    // can be reached again.
    std::mt19937 random(19);
    ObjectList list;
    std::deque<std::uint16_t> expected;
    std::uint16_t next = 1;
    for (int step = 0; step < 2000; ++step) {
        // Pushing at either end has two of the nine values each, the other operations one, which
        // keeps the list supplied with objects to remove.
        switch (random() % 9) {
        case 0:
        case 1:
            list.pushFront(Numbered(next));
            expected.push_front(next++);
            break;
        case 2:
        case 3:
            list.pushBack(Numbered(next));
            expected.push_back(next++);
            break;
        case 4:
            // Taking from an empty list is not tried, as front() and pop_front() of an empty deque
            // are undefined.
            if (!expected.empty()) {
                EXPECT_EQ(list.popFront()->group, expected.front());
                expected.pop_front();
            }
            break;
        case 5: {
            ObjectList other;
            const int count = static_cast<int>(random() % 40);
            for (int i = 0; i < count; ++i) {
                other.pushBack(Numbered(next));
                // Inserting at position i, not at the front, keeps the spliced objects in their
                // own order: 10, 11, 12 put before 5 give 10, 11, 12, 5. A count of 0 also occurs
                // and must change nothing.
                expected.insert(expected.begin() + i, next++);
            }
            list.spliceFront(std::move(other));
            EXPECT_TRUE(other.empty());
            break;
        }
        case 6: {
            ObjectList other;
            other.pushFront(Numbered(next));
            expected.push_back(next++);
            list.spliceBack(std::move(other));
            break;
        }
        case 7:
            if (!expected.empty()) {
                const std::size_t i = random() % expected.size();
                const DrawObject& object = list.at(i);
                // unlink takes the object itself, not its position, and hands back its ownership.
                // The result is dropped at the end of the statement, so object must not be used
                // after it.
                EXPECT_EQ(list.unlink(object)->group, expected[i]);
                expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(i));
            }
            break;
        case 8: {
            // The divisor runs from 2 to 6. With 3, the list 7, 6, 4, 3 must give out 6, 3 and
            // keep 7, 4, both parts in their former order.
            const std::uint16_t every = static_cast<std::uint16_t>(2 + random() % 5);
            const auto taken = [&](std::uint16_t n) { return n % every == 0; };
            ObjectList out = list.extractIf([&](const DrawObject& o) { return taken(o.group); }, {}, {});
            std::vector<std::uint16_t> expectedOut;
            std::erase_if(expected, [&](std::uint16_t n) {
                if (taken(n)) {
                    expectedOut.push_back(n);
                }
                return taken(n);
            });
            EXPECT_EQ(Forward(out), expectedOut);
            break;
        }
        }
        // ASSERT ends the test at the first step that differs, since later steps would only repeat
        // the same mismatch.
        ASSERT_EQ(list.size(), expected.size()) << "step " << step;
        ASSERT_EQ(Forward(list), std::vector<std::uint16_t>(expected.begin(), expected.end()))
            << "step " << step;
        ASSERT_EQ(Backward(list), std::vector<std::uint16_t>(expected.rbegin(), expected.rend()))
            << "step " << step;
        if (!expected.empty()) {
            ASSERT_EQ(list.front().group, expected.front());
            ASSERT_EQ(list.back().group, expected.back());
        }
    }
}

TEST(ObjectListTest, AMovedListLeavesAnEmptyOneThatGrowsAgain) {
    ObjectList list;
    for (std::uint16_t n = 1; n <= 3; ++n) {
        list.pushFront(Numbered(n));
    }
    // Pushing 1, 2, 3 at the front gives 3, 2, 1, so this drops the 3 and leaves 2, 1.
    list.popFront();
    ObjectList moved = std::move(list);
    EXPECT_EQ(Forward(moved), (std::vector<std::uint16_t>{2, 1}));
    // The language leaves a moved-from object's state to its class; this list promises to be empty
    // and to grow again at both ends.
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
    list.pushBack(Numbered(7));
    list.pushFront(Numbered(6));
    EXPECT_EQ(Forward(list), (std::vector<std::uint16_t>{6, 7}));
    // The target still holds 2, 1 here. Assigning must replace them, not add to them.
    moved = std::move(list);
    EXPECT_EQ(Forward(moved), (std::vector<std::uint16_t>{6, 7}));
    // removeIf returns how many objects it took out. The list emptied this way must also accept
    // new objects.
    EXPECT_EQ(moved.removeIf([](const DrawObject&) { return true; }), 2u);
    EXPECT_TRUE(moved.empty());
    moved.pushFront(Numbered(9));
    EXPECT_EQ(Forward(moved), (std::vector<std::uint16_t>{9}));
}

} // namespace
} // namespace quillet::model
