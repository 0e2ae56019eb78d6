/*
 * Tests the attribute store and the table store over a workspace fixture. The tests cover values
 * kept per case, reads in class order, a history row for each change, canonical stored forms,
 * refusals that write nothing, index rules for vectors and tables, and the name that belongs to no
 * case. They also cover restricted cases, copying and removing a case, rollback inside a
 * transaction, folder-member reads and reference lookup. Typed and Described build values the way
 * a client sends them. HistoryCount counts history rows straight from the database, so tests can
 * show that a refused change adds none.
 */
#include "tests/workspace_server/workspace_fixture.h"

#include <gtest/gtest.h>

namespace workspace_server {
namespace {

using testing::CodeOf;
using testing::kAuthor;

// A value as a client types it: text, and a unit by either of its names.
AttributeValue Typed(const char* data, const char* unit = "") {
    // The value starts as text even for numeric attributes, so the store must parse it and accept
    // the unit by either spelling, as "kPa g" is stored as "kPag".
    AttributeValue value = AttributeValue::Text(data);
    value.unit = unit;
    return value;
}

// The value is taken by copy and given a prefix and postfix; the history test shows them rendered
// around the number.
AttributeValue Described(AttributeValue value, const char* prefix, const char* postfix) {
    value.prefix = prefix;
    value.postfix = postfix;
    return value;
}

class AttributeStoreTest : public testing::WorkspaceFixture {
protected:
    void SetUp() override {
        WorkspaceFixture::SetUp();
        operating = store->Cases().CreateGlobal("Operating");
        pump = NewObject("CentrifugalPump", "P-101A");
        motor = NewObject("Motor", "M-101A");
    }

    AttributeStore& Values() { return *&store->Attributes(); }

    std::int64_t HistoryCount() {
        // The table is queried directly, so every history row counts; -1 marks a failed query,
        // which no expected count will match.
        return store->GetDatabase().QueryInt64("SELECT COUNT(*) FROM history").value_or(-1);
    }

    CaseId operating = 0;
    Oid pump = 0, motor = 0;
};

TEST_F(AttributeStoreTest, ValuesAreKeptPerCase) {
    Values().Set({pump, "DesignPressure", design}, AttributeValue::Real(2400, "kPag"), kAuthor);
    Values().Set({pump, "DesignPressure", operating}, AttributeValue::Real(1650, "kPag"), kAuthor);
    EXPECT_EQ(Values().Get({pump, "DesignPressure", design})->data, "2400");
    // The lower-case name still finds DesignPressure, so attribute names match regardless of case.
    EXPECT_EQ(Values().Get({pump, "designpressure", operating})->data, "1650");
    // Overwriting replaces the value of that case only.
    Values().Set({pump, "DesignPressure", operating}, AttributeValue::Real(1700, "kPag"), kAuthor);
    EXPECT_EQ(Values().Get({pump, "DesignPressure", design})->data, "2400");
    EXPECT_EQ(Values().Get({pump, "DesignPressure", operating})->data, "1700");
    // An attribute never set reads as an empty optional.
    EXPECT_FALSE(Values().Get({pump, "FlowRate", design}));
}

TEST_F(AttributeStoreTest, ReadGivesTheAttributesInClassOrderForTheCasesAsked) {
    Values().Set({pump, "FlowRate", operating}, AttributeValue::Real(45, "m3/h"), kAuthor);
    Values().Set({pump, "DesignPressure", design}, AttributeValue::Real(2400, "kPag"), kAuthor);
    Values().Set({pump, "DesignPressure", operating}, AttributeValue::Real(1650, "kPag"), kAuthor);
    Values().Set({pump, "Service", design}, AttributeValue::Text("Feed Pump"), kAuthor);

    std::vector<CaseId> cases = {operating, design};
    // Operating is asked for first, and the expected list keeps that order within each attribute.
    std::vector<ValueRecord> records = Values().Read(pump, cases);
    std::vector<std::string> seen;
    for (const ValueRecord& record : records) {
        seen.push_back(record.attribute + "/" + store->Cases().Get(record.caseId).name + "=" +
                       record.value.data);
    }
    // Attributes follow class order (DisplayName, Service, DesignPressure, FlowRate), not the
    // order they were set. Within one attribute, cases follow the cases vector. DisplayName
    // appears once for each case asked.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"DisplayName/Operating=P-101A", "DisplayName/Design=P-101A",
                                        "Service/Design=Feed Pump", "DesignPressure/Operating=1650",
                                        "DesignPressure/Design=2400", "FlowRate/Operating=45"}));
    std::vector<CaseId> designOnly = {design};
    // With design alone: DisplayName, Service and DesignPressure; FlowRate has only an Operating
    // value.
    EXPECT_EQ(Values().Read(pump, designOnly).size(), 3u);
}

TEST_F(AttributeStoreTest, EveryChangeIsWrittenToTheHistory) {
    std::int64_t before = HistoryCount();
    Values().Set({pump, "DesignPressure", design},
                 Described(AttributeValue::Real(2400, "kPag"), "approx", "max"), kAuthor);
    Values().Set({pump, "DesignPressure", design}, AttributeValue::Substituted("TBD", "kPag"),
                 kAuthor);
    Values().Set({pump, "DrivenBy", design}, AttributeValue::Reference(motor), kAuthor);
    // A clear counts as a change, giving four rows: two sets of DesignPressure, one of DrivenBy
    // and this clear. The second Clear finds nothing, returns false and adds no row.
    Values().Clear({pump, "DesignPressure", design}, kAuthor);
    EXPECT_FALSE(Values().Clear({pump, "DesignPressure", design}, kAuthor)); // nothing left
    EXPECT_EQ(HistoryCount(), before + 4);

    auto history = store->History().ForAttribute({pump, "DesignPressure", design});
    ASSERT_EQ(history.size(), 3u);
    // The history text joins prefix, number, postfix and unit, with the unit in its spaced
    // spelling though it is stored as "kPag".
    EXPECT_EQ(history[0].newValue, "approx 2400 max kPa g");
    // A substituted value is recorded by its substitution text alone.
    EXPECT_EQ(history[1].newValue, "TBD");
    // A clear is recorded as an empty new value.
    EXPECT_EQ(history[2].newValue, "");
    EXPECT_EQ(history[0].caseName, "Design");
    EXPECT_EQ(history[0].user, "j.doe");
    EXPECT_FALSE(history[0].index.has_value());
    EXPECT_EQ(store->History().ForAttribute({pump, "DrivenBy", design})[0].newValue, "M-101A");
    // History is kept per case, and Operating never had DesignPressure set.
    EXPECT_TRUE(store->History().ForAttribute({pump, "DesignPressure", operating}).empty());
    EXPECT_EQ(store->History().Latest({pump, "DesignPressure", design})->newValue, "");
}

TEST_F(AttributeStoreTest, HistoryIsFilteredByTime) {
    int minute = 0;
    // The clock captures minute by reference, so each Set below is stamped one minute after the
    // last, from midnight of one fixed day.
    store->SetClock([&] {
        return std::chrono::sys_days{std::chrono::year{2024} / 1 / 1} +
               std::chrono::minutes{minute};
    });
    for (; minute < 5; ++minute) {
        // Values 1 to 5 are written at minutes 0 to 4, so value n carries minute n-1.
        Values().Set({pump, "NumberOfStages", design}, AttributeValue::Integer(minute + 1),
                     kAuthor);
    }
    HistoryFilter filter{pump, "NumberOfStages", design};
    // These bounds yield the entries at minutes 1, 2 and 3 (values 2, 3 and 4), so both ends are
    // inclusive.
    filter.from = "2024-01-01 00:01:00";
    filter.to = "2024-01-01 00:03:00";
    auto entries = store->History().ForAttribute(filter);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].newValue, "2");
    EXPECT_EQ(entries[2].changedAt, "2024-01-01 00:03:00");
}

// One refused Set: the attribute, the value tried, and the HRESULT that CodeOf must report.
struct Mismatch {
    const char* attribute;
    AttributeValue value;
    HRESULT code;
};

TEST_F(AttributeStoreTest, ValuesThatDoNotFitTheirDefinitionAreRefused) {
    Oid tank = NewObject("Tank", "T-1");
    // Each row probes one check. They are non-integers and a very large number for an integer, a
    // comma decimal and nan for a real, and a unit of the wrong kind or an unknown unit. Others
    // are a unit on text, a bad boolean, date or option, and references to the wrong class, to no
    // object or to oid 0. A reference is also tried on text. Unknown attribute names give
    // DISP_E_MEMBERNOTFOUND instead.
    const Mismatch cases[] = {
        {"NumberOfStages", AttributeValue::Text("two"), DISP_E_TYPEMISMATCH},
        {"NumberOfStages", AttributeValue::Text("1.5"), DISP_E_TYPEMISMATCH},
        {"NumberOfStages", AttributeValue::Text("3000000000"), DISP_E_TYPEMISMATCH},
        {"NumberOfStages", AttributeValue::Text(""), DISP_E_TYPEMISMATCH},
        {"DesignPressure", AttributeValue::Text("1,5"), DISP_E_TYPEMISMATCH},
        {"DesignPressure", AttributeValue::Text("nan"), DISP_E_TYPEMISMATCH},
        {"DesignPressure", AttributeValue::Real(1, "degC"), DISP_E_TYPEMISMATCH},
        {"DesignPressure", AttributeValue::Real(1, "furlong"), DISP_E_TYPEMISMATCH},
        {"Service", AttributeValue::Real(1, "kPag"), DISP_E_TYPEMISMATCH},
        {"Insulated", AttributeValue::Text("maybe"), DISP_E_TYPEMISMATCH},
        {"PurchaseDate", AttributeValue::Text("2024-13-01"), DISP_E_TYPEMISMATCH},
        {"PurchaseDate", AttributeValue::Text("next week"), DISP_E_TYPEMISMATCH},
        {"Material", AttributeValue::Text("Wood"), DISP_E_TYPEMISMATCH},
        {"Material", AttributeValue::Text(""), DISP_E_TYPEMISMATCH},
        {"DrivenBy", AttributeValue::Reference(tank), DISP_E_TYPEMISMATCH},
        {"DrivenBy", AttributeValue::Reference(424242), DISP_E_TYPEMISMATCH},
        {"DrivenBy", AttributeValue::Reference(0), DISP_E_TYPEMISMATCH},
        {"Service", AttributeValue::Reference(motor), DISP_E_TYPEMISMATCH},
        {"NoSuchAttribute", AttributeValue::Text("x"), DISP_E_MEMBERNOTFOUND},
        {"TrayTemperatures", AttributeValue::Real(1, "degC"), DISP_E_MEMBERNOTFOUND},
    };
    std::int64_t before = HistoryCount();
    for (const Mismatch& c : cases) {
        // CodeOf reports the HRESULT of the call (S_OK when it succeeds); the streamed text names
        // the failing row.
        EXPECT_EQ(CodeOf([&] {
                      Values().Set({pump, c.attribute, design}, c.value, kAuthor);
                  }),
                  c.code)
            << c.attribute << " = " << c.value.data;
    }
    // No refusal wrote a history row, and attribute_values stays empty, so every check runs before
    // any write.
    EXPECT_EQ(HistoryCount(), before);
    EXPECT_EQ(store->GetDatabase().QueryInt64("SELECT COUNT(*) FROM attribute_values"), 0);
}

struct Normalised {
    const char* attribute;
    AttributeValue value;
    const char* data;
    const char* unit;
};

TEST_F(AttributeStoreTest, ValuesAreStoredInTheirCanonicalForm) {
    // Each row gives the typed value, then the stored data and unit. Exponents and padding are
    // normalised ("1e3" to "1000", " 12.50 " to "12.5"), and unit spellings map to one name.
    // Integers lose their sign and leading zeros, booleans become True or False, and plain text
    // keeps its spaces.
    const Normalised cases[] = {
        {"DesignPressure", Typed("1e3", "kPa g"), "1000", "kPag"},
        {"DesignPressure", Typed(" 12.50 ", "barg"), "12.5", "barg"},
        {"DesignTemperature", Typed("-40", "°C"), "-40", "degC"},
        {"NumberOfStages", Typed("+007"), "7", ""},
        {"Insulated", Typed("true"), "True", ""},
        {"Insulated", Typed("0"), "False", ""},
        {"PurchaseDate", Typed("2023-08-21"), "2023-08-21", ""},
        {"Material", Typed("SS316"), "SS316", ""},
        {"Service", Typed("  kept as typed  "), "  kept as typed  ", ""},
        {"Power", AttributeValue::Substituted("By vendor", "kW"), "", "kW"},
    };
    for (const Normalised& c : cases) {
        Values().Set({pump, c.attribute, design}, c.value, kAuthor);
        std::optional<AttributeValue> stored = Values().Get({pump, c.attribute, design});
        ASSERT_TRUE(stored) << c.attribute;
        EXPECT_EQ(stored->data, c.data) << c.attribute;
        EXPECT_EQ(stored->unit, c.unit) << c.attribute;
    }
    // A substituted value stores empty data and keeps its unit, with its text held in
    // substitution.
    EXPECT_EQ(Values().Get({pump, "Power", design})->substitution, "By vendor");
}

TEST_F(AttributeStoreTest, AnOpenEnumerationTakesNewValues) {
    // "GLY" is taken though no option was added, unlike Material, which refused "Wood".
    Oid exchanger = NewObject("ShellAndTubeExchanger", "E-1");
    EXPECT_EQ(CodeOf([&] {
                  Values().Set({exchanger, "ShellSideFluid", design}, AttributeValue::Text("GLY"),
                               kAuthor);
              }),
              S_OK);
    EXPECT_EQ(Values().Get({exchanger, "ShellSideFluid", design})->data, "GLY");
}

TEST_F(AttributeStoreTest, HostileTextIsStoredVerbatim) {
    // Quotes, a statement-like string, non-ASCII text and markup must each read back exactly as
    // set.
    const char* texts[] = {"'; DROP TABLE objects; --", "a\"b'c", "Ünïcødé ✓ 日本語",
                           "<Attribute Name=\"x\"/>"};
    for (const char* text : texts) {
        Values().Set({pump, "Service", design}, AttributeValue::Text(text), kAuthor);
        EXPECT_EQ(Values().Get({pump, "Service", design})->data, text);
    }
    // The pump's object row is still there after the statement-like text was stored.
    EXPECT_TRUE(store->Objects().Exists(pump));
}

TEST_F(AttributeStoreTest, BinaryValuesKeepEveryByte) {
    Oid file = NewObject("File", "f.bin");
    // The explicit length keeps the whole literal, embedded zero bytes included, which a plain
    // C-string constructor would cut short.
    std::string bytes("\0\x01\xff\xfe text \0 end", 15);
    Values().Set({file, "Content", design}, AttributeValue::Bytes(bytes), kAuthor);
    EXPECT_EQ(Values().Get({file, "Content", design})->data, bytes);
    // History records binary data only by its byte count.
    EXPECT_EQ(store->History().ForAttribute({file, "Content", design})[0].newValue, "<15 bytes>");
}

TEST_F(AttributeStoreTest, VectorsGrowAtTheEndAndCloseGaps) {
    Oid drum = NewObject("Drum", "V-1");
    auto mm = [](double value) { return AttributeValue::Real(value, "mm"); };
    // Elements 0, 1 and 2 are added in order; setting index 1 again replaces that element.
    Values().Set({drum, "NozzleSizes", design, 0}, mm(150), kAuthor);
    Values().Set({drum, "NozzleSizes", design, 1}, mm(100), kAuthor);
    Values().Set({drum, "NozzleSizes", design, 2}, mm(50), kAuthor);
    Values().Set({drum, "NozzleSizes", design, 1}, mm(80), kAuthor); // replaces element 1
    EXPECT_EQ(CodeOf([&] {
                  // With three elements, index 5 is past the end and refused.
                  Values().Set({drum, "NozzleSizes", design, 5}, mm(1), kAuthor);
              }),
              DISP_E_BADINDEX);
    EXPECT_EQ(CodeOf([&] {
                  // A vector attribute set without an index is refused, and so is the scalar
                  // Diameter set with one.
                  Values().Set({drum, "NozzleSizes", design}, mm(1), kAuthor);
              }),
              DISP_E_BADINDEX);
    EXPECT_EQ(CodeOf([&] {
                  Values().Set({drum, "Diameter", design, 0}, mm(1), kAuthor);
              }),
              DISP_E_BADINDEX);

    auto data = [&] {
        std::vector<std::string> result;
        for (const AttributeValue& value : Values().GetVector(drum, "NozzleSizes", design)) {
            result.push_back(value.data);
        }
        return result;
    };
    EXPECT_EQ(data(), (std::vector<std::string>{"150", "80", "50"}));
    // Clearing element 0 closes the gap: later elements shift down, so "50" moves from index 2 to
    // index 1.
    EXPECT_TRUE(Values().Clear({drum, "NozzleSizes", design, 0}, kAuthor));
    EXPECT_EQ(data(), (std::vector<std::string>{"80", "50"}));
    EXPECT_EQ(Values().Get({drum, "NozzleSizes", design, 1})->data, "50");

    // SetVector replaces the whole vector, here growing it from two elements to four; duplicate
    // values are kept.
    Values().SetVector(drum, "NozzleSizes", design, {mm(25), mm(25), mm(40), mm(50)}, kAuthor);
    EXPECT_EQ(data(), (std::vector<std::string>{"25", "25", "40", "50"}));
    std::vector<CaseId> cases = {design};
    int elements = 0;
    for (const ValueRecord& record : Values().Read(drum, cases)) {
        if (record.attribute == "NozzleSizes") {
            // Read yields the elements in index order, each carrying its index 0 to 3.
            EXPECT_EQ(record.index, elements++);
        }
    }
    EXPECT_EQ(elements, 4);
    // Clearing without an index removes every element.
    EXPECT_TRUE(Values().Clear({drum, "NozzleSizes", design}, kAuthor));
    EXPECT_TRUE(data().empty());
    // Element 3 has one entry, from SetVector; the whole-vector clear added none under that index.
    auto history = store->History().ForAttribute({drum, "NozzleSizes", design, 3});
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].newValue, "50 mm");
}

TEST_F(AttributeStoreTest, TheNameBelongsToNoCase) {
    // Setting the name through Operating renames the object itself, so it reads back the same
    // through design.
    Values().Set({pump, "DisplayName", operating}, AttributeValue::Text("P-101B"), kAuthor);
    EXPECT_EQ(store->Objects().Get(pump).name, "P-101B");
    EXPECT_EQ(Values().Get({pump, "DisplayName", design})->data, "P-101B");
    // Clearing the name leaves the object with an empty name.
    EXPECT_TRUE(Values().Clear({pump, "DisplayName", design}, kAuthor));
    EXPECT_EQ(store->Objects().Get(pump).name, "");
    // The name's history shows in any case asked for.
    EXPECT_EQ(store->History().ForAttribute({pump, "DisplayName", operating}).size(), 3u);
}

TEST_F(AttributeStoreTest, ARestrictedCaseTakesValuesOnlyForItsObjects) {
    Oid other = NewObject("CentrifugalPump", "P-2");
    // Upset admits only the pump.
    CaseId upset = store->Cases().CreateRestricted("Upset", std::vector<Oid>{pump});
    EXPECT_EQ(
        CodeOf([&] {
            Values().Set({pump, "DesignPressure", upset}, AttributeValue::Real(1, "kPag"), kAuthor);
        }),
        S_OK);
    EXPECT_EQ(CodeOf([&] {
                  // The other pump is not a member of upset, giving E_INVALIDARG; a case id that
                  // does not exist gives DB_E_NOTFOUND instead.
                  Values().Set({other, "DesignPressure", upset}, AttributeValue::Real(1, "kPag"),
                               kAuthor);
              }),
              E_INVALIDARG);
    EXPECT_EQ(
        CodeOf([&] {
            Values().Set({pump, "DesignPressure", 9999}, AttributeValue::Real(1, "kPag"), kAuthor);
        }),
        DB_E_NOTFOUND);
}

TEST_F(AttributeStoreTest, CasesAreCopiedAndRemovedPerObject) {
    Values().Set({pump, "DesignPressure", design}, AttributeValue::Real(2400, "kPag"), kAuthor);
    Values().Set({pump, "NozzleSizes", design, 0}, AttributeValue::Real(80, "mm"), kAuthor);
    Values().Set({pump, "Service", operating}, AttributeValue::Text("replaced"), kAuthor);
    // CopyCase replaces this object's Operating values with its design values, scalars and vector
    // elements alike. The Operating-only Service value is removed, and each copied value gets one
    // history entry.
    Values().CopyCase(pump, design, operating, kAuthor);
    EXPECT_EQ(Values().Get({pump, "DesignPressure", operating})->data, "2400");
    EXPECT_EQ(Values().Get({pump, "NozzleSizes", operating, 0})->data, "80");
    EXPECT_FALSE(Values().Get({pump, "Service", operating}));
    EXPECT_EQ(store->History().ForAttribute({pump, "DesignPressure", operating}).size(), 1u);

    // After removal only design holds the pump's values, and the removal is logged as an empty new
    // value.
    Values().RemoveCase(pump, operating, kAuthor);
    EXPECT_EQ(store->Cases().CasesWithValues(pump), (std::vector<CaseId>{design}));
    EXPECT_EQ(store->History().Latest({pump, "DesignPressure", operating})->newValue, "");
}

TEST_F(AttributeStoreTest, AFailingChangeLeavesNoTrace) {
    Values().Set({pump, "Service", design}, AttributeValue::Text("before"), kAuthor);
    std::int64_t history = HistoryCount();
    std::string modified = store->Objects().Get(pump).modifiedAt;
    HRESULT code = CodeOf([&] {
        // The first Set succeeds inside the transaction and the second throws, so Commit is never
        // reached. The checks below show the first Set, its history row and modifiedAt all undone.
        Transaction transaction(store->GetDatabase());
        Values().Set({pump, "Service", design}, AttributeValue::Text("after"), kAuthor);
        Values().Set({pump, "NumberOfStages", design}, AttributeValue::Text("bad"), kAuthor);
        transaction.Commit();
    });
    EXPECT_EQ(code, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Values().Get({pump, "Service", design})->data, "before");
    EXPECT_EQ(HistoryCount(), history);
    EXPECT_EQ(store->Objects().Get(pump).modifiedAt, modified);
}

TEST_F(AttributeStoreTest, AColumnOfValuesForAFolderComesInOneRead) {
    Oid folder = NewObject("Folder", "Pumps");
    Oid pipe = NewObject("Pipe", "100-P-001-150-A1");
    Oid spool = NewObject("PipeSpool", "SP-1");
    // Add takes one oid or a list; the spool is filed under the pipe, not the folder.
    store->Folders().Add(folder, std::vector<Oid>{pump, pipe, motor});
    store->Folders().Add(pipe, spool);
    Values().Set({pipe, "NominalBore", design}, AttributeValue::Real(150, "mm"), kAuthor);
    Values().Set({spool, "NominalBore", design}, AttributeValue::Real(150, "mm"), kAuthor);
    Values().Set({pump, "Power", design}, AttributeValue::Real(30, "kW"), kAuthor);
    Values().Set({motor, "Power", design}, AttributeValue::Real(37, "kW"), kAuthor);

    // The lower-case name still matches. Only members holding a value in that case are returned,
    // here the pump first and the motor second.
    auto power = Values().ValuesOfMembers(folder, "power", design);
    ASSERT_EQ(power.size(), 2u); // the pipe has no power
    EXPECT_EQ(power[0].first, pump);
    EXPECT_EQ(power[1].second.data, "37");
    // A pipe holds members too: its filed spool is its one member with a bore.
    auto bores = Values().ValuesOfMembers(pipe, "NominalBore", design);
    ASSERT_EQ(bores.size(), 1u);
    EXPECT_EQ(bores[0].first, spool);
    // No member holds Power in Operating, so the result is empty.
    EXPECT_TRUE(Values().ValuesOfMembers(folder, "Power", operating).empty());
}

// A NozzleSchedule object whose columns are Mark, Size, Rating and Service. Row builds one row in
// that order, and Marks reads the first cell of each row in design.
class TableTest : public testing::WorkspaceFixture {
protected:
    void SetUp() override {
        WorkspaceFixture::SetUp();
        table = NewObject("NozzleSchedule", "V-1 Nozzles");
    }

    static std::vector<AttributeValue> Row(const char* mark, double size, const char* rating,
                                           const char* service) {
        return {AttributeValue::Text(mark), AttributeValue::Real(size, "mm"),
                AttributeValue::Text(rating), AttributeValue::Text(service)};
    }

    std::vector<std::string> Marks() {
        std::vector<std::string> marks;
        for (const auto& row : store->Tables().Read(table, design).rows) {
            marks.push_back(row[0].data);
        }
        return marks;
    }

    Oid table = 0;
};

TEST_F(TableTest, ColumnsComeInColumnOrder) {
    std::vector<std::string> names;
    for (const AttributeDefinition* column : store->Tables().Columns(table)) {
        names.push_back(column->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Mark", "Size", "Rating", "Service"}));
    Oid tank = NewObject("Tank", "T-1");
    // Asking for the columns of a Tank is refused.
    EXPECT_EQ(CodeOf([&] { store->Tables().Columns(tank); }), E_INVALIDARG);
}

TEST_F(TableTest, RowsAreWrittenAddedAndRemovedWhole) {
    store->Tables().Write(table, design,
                          {Row("N1", 150, "300#", "Inlet"), Row("N2", 100, "300#", "Outlet")},
                          kAuthor);
    // AppendRow adds the row after those that Write set.
    store->Tables().AppendRow(table, design, Row("N3", 50, "150#", "Vent"), kAuthor);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"N1", "N2", "N3"}));
    EXPECT_EQ(store->Tables().RowCount(table, design), 3);

    // Removing row 0 moves the remaining rows up, every cell of a row going with it.
    store->Tables().RemoveRow(table, design, 0, kAuthor);
    TableContents contents = store->Tables().Read(table, design);
    ASSERT_EQ(contents.rows.size(), 2u);
    EXPECT_EQ(contents.rows[0][0].data, "N2");
    EXPECT_EQ(contents.rows[0][1].data, "100");
    EXPECT_EQ(contents.rows[1][3].data, "Vent");
    // Two rows remain, so index 2 is past the end.
    EXPECT_EQ(CodeOf([&] { store->Tables().RemoveRow(table, design, 2, kAuthor); }),
              DISP_E_BADINDEX);
}

TEST_F(TableTest, ColumnsNeverDifferInLength) {
    store->Tables().Write(table, design, {Row("N1", 150, "300#", "Inlet")}, kAuthor);
    // A cell within the rows may change; a cell beyond them may not.
    EXPECT_EQ(CodeOf([&] {
                  // Row 0 exists, so its cell may change; row 1 does not exist, so setting it is
                  // refused.
                  store->Attributes().Set({table, "Service", design, 0},
                                          AttributeValue::Text("Feed"), kAuthor);
              }),
              S_OK);
    EXPECT_EQ(CodeOf([&] {
                  store->Attributes().Set({table, "Service", design, 1}, AttributeValue::Text("x"),
                                          kAuthor);
              }),
              DISP_E_BADINDEX);
    EXPECT_EQ(CodeOf([&] {
                  // Two elements in one column would make it longer than the others, so it is
                  // refused.
                  store->Attributes().SetVector(
                      table, "Mark", design, {AttributeValue::Text("A"), AttributeValue::Text("B")},
                      kAuthor);
              }),
              DISP_E_BADINDEX);
    EXPECT_EQ(CodeOf([&] {
                  // A row with fewer cells than columns gives E_INVALIDARG; a full row whose
                  // values fail their checks gives DISP_E_TYPEMISMATCH.
                  store->Tables().AppendRow(table, design, {AttributeValue::Text("N2")}, kAuthor);
              }),
              E_INVALIDARG);
    EXPECT_EQ(CodeOf([&] {
                  store->Tables().AppendRow(table, design, Row("N2", 1, "999#", "x"), kAuthor);
              }),
              DISP_E_TYPEMISMATCH);
    // Clearing a cell empties it in place.
    EXPECT_TRUE(store->Attributes().Clear({table, "Service", design, 0}, kAuthor));
    // After the clear the row count is still one, the cleared cell is empty, and the other cells
    // are untouched.
    TableContents contents = store->Tables().Read(table, design);
    ASSERT_EQ(contents.rows.size(), 1u);
    EXPECT_EQ(contents.rows[0][3].data, "");
    EXPECT_EQ(contents.rows[0][0].data, "N1");
}

TEST_F(TableTest, EmptyCellsAreWrittenAsEmpty) {
    // The table editor writes a row whose size is not known yet; elsewhere an empty value
    // still fails its check.
    std::vector<AttributeValue> row = Row("N1", 150, "300#", "Inlet");
    // Default values stand for the unknown size and rating cells.
    row[1] = AttributeValue{};
    row[2] = AttributeValue{};
    store->Tables().Write(table, design, {row, Row("N2", 100, "150#", "Outlet")}, kAuthor);
    TableContents contents = store->Tables().Read(table, design);
    ASSERT_EQ(contents.rows.size(), 2u);
    // Empty cells read back equal to a default value.
    EXPECT_EQ(contents.rows[0][1], AttributeValue{});
    EXPECT_EQ(contents.rows[0][2], AttributeValue{});
    EXPECT_EQ(contents.rows[1][1].data, "100");
    Oid drum = NewObject("Drum", "V-1");
    EXPECT_EQ(CodeOf([&] {
                  // Outside a table, the same empty value fails its check.
                  store->Attributes().SetVector(drum, "NozzleSizes", design, {AttributeValue{}},
                                                kAuthor);
              }),
              DISP_E_TYPEMISMATCH);
}

TEST_F(AttributeStoreTest, ReferencesToAnObjectAreFoundByHolder) {
    Oid pipe = NewObject("Pipe", "100-P-001");
    Values().Set({pump, "DrivenBy", design}, AttributeValue::Reference(motor), kAuthor);
    Values().Set({pipe, "FromEquipment", operating}, AttributeValue::Reference(pump), kAuthor);
    // An empty ShownOn vector holds no reference, so nothing refers to the pipe.
    Values().SetVector(pipe, "ShownOn", design, {}, kAuthor);
    std::vector<ValueRecord> toMotor = Values().ReferencesTo(motor);
    ASSERT_EQ(toMotor.size(), 1u);
    EXPECT_EQ(toMotor[0].oid, pump);
    EXPECT_EQ(toMotor[0].attribute, "DrivenBy");
    EXPECT_EQ(toMotor[0].caseId, design);
    // The reference is a scalar value, so the record carries no index.
    EXPECT_FALSE(toMotor[0].index);
    std::vector<ValueRecord> toPump = Values().ReferencesTo(pump);
    ASSERT_EQ(toPump.size(), 1u);
    EXPECT_EQ(toPump[0].attribute, "FromEquipment");
    EXPECT_EQ(toPump[0].caseId, operating);
    EXPECT_TRUE(Values().ReferencesTo(pipe).empty());
}

} // namespace
} // namespace workspace_server
