// The web store's two save slots, as the page's store runs them: which slot
// a save writes, which record a read loads, and the record's text.
#include "front/web/SaveSlots.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace roadside;
using namespace roadside::web;

namespace {

// Written by hand and not with recordText(), so a fault shared by the writer and the reader cannot
// hide in the read test.
std::string record(int generation, int cars) {
    return R"({"generation":)" + std::to_string(generation) + R"(,"values":{"totalCars":)" +
           std::to_string(cars) + "}}";
}

// The slots as the browser holds them: item name -> text.
using Storage = std::map<std::string, std::string>;

// slot is -1 when neither slot can be loaded. cars is empty then, and also when the record loads
// but its totalCars was missing or refused.
struct Read {
    int slot;
    std::int64_t generation;
    std::optional<std::int32_t> cars;
};

Read read(const Storage& storage) {
    // A slot with no item keeps its default record, which does not count as whole, just like a
    // torn one.
    std::array<SlotRecord, 2> slots;
    for (int s = 0; s < 2; ++s)
        if (auto it = storage.find(kSlotNames[static_cast<std::size_t>(s)]); it != storage.end())
            slots[static_cast<std::size_t>(s)] = readSlot(it->second, savedKeys::check);
    const int newest = newestWholeSlot(slots);
    // Has to come before the lookup: -1 turned into size_t would be an index far outside the
    // array.
    if (newest < 0) return {newest, 0, std::nullopt};
    const SlotRecord& r = slots[static_cast<std::size_t>(newest)];
    auto cars = r.values.find("totalCars");
    return {newest, r.generation,
            cars == r.values.end() ? std::nullopt : std::optional(std::get<std::int32_t>(cars->second))};
}

// One save as the store makes it: the slot that does not hold the newest
// record gets the next generation. Returns the slot's name.
std::string save(Storage& storage, std::int32_t cars) {
    // With nothing stored, the slot is -1 and the generation 0, so the first save goes to "save.0"
    // as generation 1.
    const Read before = read(storage);
    const char* name = kSlotNames[static_cast<std::size_t>(slotToWrite(before.slot))];
    storage[name] = recordText(before.generation + 1, {{"totalCars", cars}});
    return name;
}

} // namespace

TEST(SaveSlots, AReadLoadsTheWholeRecordOfTheHigherGenerationAndTheNextSaveGoesToTheOther) {
    struct Row {
        std::optional<std::string> slot0, slot1;
        int loads; // -1: nothing to load
        std::int64_t generation;
        std::optional<std::int32_t> cars;
        // The slot the next save goes to: the one not loaded, or slot 0 when nothing loads.
        int writes;
    };
    // Its generation is higher than any whole record's in the table, so a reader that trusted the
    // number in a cut-off text would choose it and fail.
    const std::string torn = R"({"generation":9,"values":{"totalCa)";
    // clang-format off
    const std::vector<Row> rows{
        {std::nullopt, std::nullopt,   -1, 0, std::nullopt, 0},
        {record(1, 10), std::nullopt,   0, 1, 10,           1},
        {std::nullopt, record(1, 10),   1, 1, 10,           0},
        {record(1, 10), record(2, 20),  1, 2, 20,           0},
        {record(3, 30), record(2, 20),  0, 3, 30,           1},
        {record(3, 30), torn,           0, 3, 30,           1},
        {torn, record(2, 20),           1, 2, 20,           0},
        {torn, torn,                   -1, 0, std::nullopt, 0},
        {record(2, 20), record(2, 21),  0, 2, 20,           1},
        {R"({"generation":5})", record(4, 40),                    1, 4, 40, 0},
        {R"({"generation":"5","values":{}})", record(4, 40),      1, 4, 40, 0},
        {R"({"generation":5,"values":{"totalCars":"5"}})", record(4, 40), 0, 5, std::nullopt, 1},
    };
    // clang-format on
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The less obvious rows: equal generations load slot 0. A record without values, or with
        // its generation as text, is not whole and loses to an older one. A record with one bad
        // value is still whole, so it wins and only that value is missing.
        const Row& r = rows[i];
        Storage storage;
        // The names are spelled out here and not taken from kSlotNames, so renaming a slot, which
        // would leave players' saves unread, fails the test.
        if (r.slot0) storage["save.0"] = *r.slot0;
        if (r.slot1) storage["save.1"] = *r.slot1;
        const Read got = read(storage);
        EXPECT_EQ(got.slot, r.loads) << "row " << i;
        EXPECT_EQ(got.generation, r.generation) << "row " << i;
        EXPECT_EQ(got.cars, r.cars) << "row " << i;
        EXPECT_EQ(slotToWrite(got.slot), r.writes) << "row " << i;
    }
}

TEST(SaveSlots, SavesAlternateSoATornSaveLeavesThePreviousOneToLoad) {
    Storage storage;
    std::vector<std::string> written;
    // Generations 1, 3 and 5 go to save.0, and 2 and 4 to save.1, each save over the older of the
    // two.
    for (std::int32_t cars = 1; cars <= 5; ++cars)
        written.push_back(save(storage, cars));
    EXPECT_EQ(written, (std::vector<std::string>{"save.0", "save.1", "save.0", "save.1", "save.0"}));
    EXPECT_EQ(storage["save.0"], R"({"generation":5,"values":{"totalCars":5}})");
    EXPECT_EQ(storage["save.1"], R"({"generation":4,"values":{"totalCars":4}})");

    // The sixth save is cut off halfway through its slot: the fifth loads.
    const std::string sixth = recordText(6, {{"totalCars", 6}});
    // The cut falls on the slot that held generation 4, so the newest whole record, generation 5,
    // was not touched by the failed save.
    storage["save.1"] = sixth.substr(0, sixth.size() / 2);
    const Read after = read(storage);
    EXPECT_EQ(after.slot, 0);
    EXPECT_EQ(after.generation, 5);
    EXPECT_EQ(after.cars, 5);
    // The torn record did not count, so this save is generation 6 again and wins over the 5 in
    // save.0.
    EXPECT_EQ(save(storage, 7), "save.1") << "the torn slot is the one written again";
    EXPECT_EQ(read(storage).cars, 7);
}

TEST(SaveSlots, ARecordHoldsEveryValueAndReadsBackOnlyKeysOfTheSavedGame) {
    const std::string text =
        recordText(12, {{"totalCars", 3}, {"myMoneyString", std::string("5000000000")}, {"Achivment26", 1}});
    // The keys come out in sorted order, capitals first, whatever order they were given in, so
    // equal values give equal text.
    EXPECT_EQ(text,
              R"({"generation":12,"values":{"Achivment26":1,"myMoneyString":"5000000000","totalCars":3}})");

    // Of the four values one is kept. "12x" is not a number and 4294967296 does not fit 32 bits,
    // so both keys are reported as damaged. debugPanel is no key of the saved game and is dropped
    // without a report.
    const SlotRecord r = readSlot(
        R"({"generation":12,"values":{"totalCars":3,"myMoneyString":"12x","beer":4294967296,"debugPanel":1}})",
        savedKeys::check);
    EXPECT_TRUE(r.whole);
    EXPECT_EQ(r.generation, 12);
    EXPECT_EQ(r.values, (ChangeSet::Values{{"totalCars", std::int32_t{3}}}));
    EXPECT_EQ(r.damaged, (std::vector<std::string>{"beer", "myMoneyString"}));
}
