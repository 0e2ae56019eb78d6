/*
 * Checks the unit catalog that a workspace store exposes through Units(). The tests cover
 * conversions with known results, round trips across every pair of units in each dimension,
 * refusal of unknown or mismatched units, lookup by name or display name, and unit sets that name
 * one unit per dimension. Each test runs on a new store from WorkspaceFixture. Two tests open the
 * same file again through WorkspaceStore::Open to show that the catalog, and a changed unit set
 * entry, are read back from it.
 */
#include "tests/workspace_server/workspace_fixture.h"
#include "workspace_server/model/unit_catalog.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>

namespace workspace_server {
namespace {

using UnitCatalogTest = testing::WorkspaceFixture;

// One conversion case: value in unit from should become expected in unit to, with from and to
// given as names Convert accepts.
struct Conversion {
    double value;
    const char* from;
    const char* to;
    double expected;
};

TEST_F(UnitCatalogTest, ConvertsBetweenUnitsInBothDirections) {
    // Cases run both ways through offsets and factors. For example, -40 degC is -40 degF because
    // 1.8 × -40 + 32 = -40, and 32 degF is 273.15 K. The last case converts a unit to itself and
    // must return the value unchanged.
    const Conversion cases[] = {
        {100, "kPag", "barg", 1},
        {1, "barg", "psig", 14.503773773},
        {100, "psig", "kPag", 689.4757293},
        {0, "degC", "degF", 32},
        {100, "degC", "degF", 212},
        {-40, "degC", "degF", -40},
        {0, "degC", "K", 273.15},
        {0, "K", "degC", -273.15},
        {32, "degF", "K", 273.15},
        {451, "degF", "degC", 232.7777777778},
        {1, "m3/h", "USgpm", 4.402867539},
        {100, "USgpm", "m3/h", 22.712470704},
        {1, "lb/ft3", "kg/m3", 16.01846337},
        {1000, "kg/m3", "lb/ft3", 62.42796058},
        {1, "hp", "kW", 0.7456998716},
        {100, "kW", "hp", 134.1022090},
        {1, "in", "mm", 25.4},
        {150, "mm", "in", 5.905511811},
        {1, "lb", "kg", 0.45359237},
        {1000, "kg", "lb", 2204.622622},
        {12.5, "kPag", "kPag", 12.5},
    };
    UnitCatalog& units = store->Units();
    for (const Conversion& c : cases) {
        std::optional<double> converted = units.Convert(c.value, c.from, c.to);
        // ASSERT stops at the first case that Convert refuses, so the dereference below never sees
        // an empty optional.
        ASSERT_TRUE(converted) << c.from << " to " << c.to;
        // The tolerance is relative above 1 and absolute below it: for 2204.622622 lb it is about
        // 0.0022, and for 0.45359237 kg it is 1e-6.
        EXPECT_NEAR(*converted, c.expected, 1e-6 * std::max(1.0, std::abs(c.expected)))
            << c.value << " " << c.from << " to " << c.to;
    }
}

TEST_F(UnitCatalogTest, RoundTripsReturnTheValue) {
    UnitCatalog& units = store->Units();
    // Tries every ordered pair of units in each dimension, including a unit with itself. The
    // values include -40 and 0, so offset units such as degC and K are exercised as well as plain
    // factors.
    for (const std::string& dimension : units.Dimensions()) {
        for (const Unit* from : units.UnitsOf(dimension)) {
            for (const Unit* to : units.UnitsOf(dimension)) {
                for (double value : {-40.0, 0.0, 1.0, 12.5, 1234.5678}) {
                    // Dereferences without a check, so it relies on Convert succeeding for any two
                    // units of one dimension.
                    double there = *units.Convert(value, from->name, to->name);
                    double back = *units.Convert(there, to->name, from->name);
                    // A relative tolerance of 1e-9 is far tighter than in the table test:
                    // converting there and back must undo itself almost exactly.
                    EXPECT_NEAR(back, value, 1e-9 * std::max(1.0, std::abs(value)))
                        << from->name << " via " << to->name;
                }
            }
        }
    }
}

TEST_F(UnitCatalogTest, RefusesUnknownUnitsAndMixedDimensions) {
    UnitCatalog& units = store->Units();
    // A known unit of another dimension, an unknown source and an unknown target each give an
    // empty optional rather than an exception.
    EXPECT_FALSE(units.Convert(1, "kPag", "degC"));
    EXPECT_FALSE(units.Convert(1, "furlong", "mm"));
    EXPECT_FALSE(units.Convert(1, "mm", "furlong"));
}

TEST_F(UnitCatalogTest, FindsUnitsByNameOrDisplayName) {
    UnitCatalog& units = store->Units();
    // "°C" is a display name. FindUnit must return the same Unit pointer whether it is found by
    // display name or by name, and the next check compares the two by address.
    const Unit* celsius = units.FindUnit("°C");
    ASSERT_TRUE(celsius);
    EXPECT_EQ(celsius->name, "degC");
    EXPECT_EQ(units.FindUnit("degC"), celsius);
    EXPECT_EQ(units.FindUnit("kPa g")->name, "kPag");
    EXPECT_EQ(units.FindUnit("kPag")->displayName, "kPa g");
    EXPECT_EQ(units.FindUnit("KPAG"), nullptr); // unit names are exact: "K" is not "k"
    // Convert accepts display names too: 20 °C is 20 × 1.8 + 32 = 68 °F.
    EXPECT_NEAR(*units.Convert(20, "°C", "°F"), 68, 1e-9);
}

// One unit-set entry: the unit a set names for a dimension.
struct SetEntry {
    const char* set;
    const char* dimension;
    const char* unit;
};

TEST_F(UnitCatalogTest, UnitSetsNameOneUnitPerDimension) {
    // The last entry spells the set and dimension as "us" and "mass", so those names are matched
    // without regard to case, unlike unit names.
    const SetEntry cases[] = {
        {"SI", "Pressure", "kPag"}, {"SI", "Temperature", "degC"}, {"SI", "Flow", "m3/h"},
        {"SI", "Density", "kg/m3"}, {"SI", "Power", "kW"},         {"SI", "Length", "mm"},
        {"SI", "Mass", "kg"},       {"US", "Pressure", "psig"},    {"US", "Temperature", "degF"},
        {"US", "Flow", "USgpm"},    {"US", "Density", "lb/ft3"},   {"US", "Power", "hp"},
        {"US", "Length", "in"},     {"us", "mass", "lb"},
    };
    UnitCatalog& units = store->Units();
    for (const SetEntry& c : cases) {
        const Unit* unit = units.UnitFor(c.set, c.dimension);
        ASSERT_TRUE(unit) << c.set << " " << c.dimension;
        EXPECT_EQ(unit->name, c.unit);
    }
    // An unknown set or an unknown dimension gives nullptr rather than an exception.
    EXPECT_EQ(units.UnitFor("Imperial", "Pressure"), nullptr);
    EXPECT_EQ(units.UnitFor("SI", "Loudness"), nullptr);
}

TEST_F(UnitCatalogTest, ANewConnectionReadsTheSameCatalog) {
    // Opens a second store on the fixture's file while the first is still held. Its catalog must
    // match: the same dimensions, three Temperature units and the same US flow unit.
    auto reopened = WorkspaceStore::Open(dir.Path() / "test.vxws");
    EXPECT_EQ(reopened->Units().Dimensions(), store->Units().Dimensions());
    EXPECT_EQ(reopened->Units().UnitsOf("Temperature").size(), 3u);
    EXPECT_EQ(reopened->Units().UnitFor("US", "Flow")->displayName, "USgpm");
    EXPECT_NEAR(*reopened->Units().Convert(212, "degF", "degC"), 100, 1e-9);
}

TEST_F(UnitCatalogTest, SettingAUnitOfASetChangesOnlyThatEntryAndLasts) {
    UnitCatalog& units = store->Units();
    // Lower-case set and dimension names are accepted here as in UnitFor. The change must reach
    // the file, since the store reopened below sees barg.
    units.SetUnitFor("si", "pressure", "barg");
    EXPECT_EQ(units.UnitFor("SI", "Pressure")->name, "barg");
    EXPECT_EQ(units.UnitFor("US", "Pressure")->name, "psig");
    EXPECT_EQ(units.UnitFor("SI", "Temperature")->name, "degC");

    auto reopened = WorkspaceStore::Open(dir.Path() / "test.vxws");
    EXPECT_EQ(reopened->Units().UnitFor("SI", "Pressure")->name, "barg");
}

TEST_F(UnitCatalogTest, SettingAUnitRefusesUnknownSetsAndUnitsOfAnotherDimension) {
    UnitCatalog& units = store->Units();
    // Each of these entries must throw StorageError: an unknown set, a unit of another dimension,
    // an unknown unit, and "kPa g", which FindUnit accepts but SetUnitFor does not.
    const SetEntry refused[] = {
        {"Imperial", "Pressure", "psig"},
        {"SI", "Pressure", "degF"},
        {"SI", "Pressure", "no such unit"},
        {"SI", "Pressure", "kPa g"}, // a display name is no unit name
    };
    for (const SetEntry& c : refused) {
        EXPECT_THROW(units.SetUnitFor(c.set, c.dimension, c.unit), StorageError) << c.unit;
    }
    // None of the refused calls may have changed the SI pressure unit.
    EXPECT_EQ(units.UnitFor("SI", "Pressure")->name, "kPag");
}

} // namespace
} // namespace workspace_server
