/*
 * Tests how the embedded connector opens the project management, data dictionary, dimension set
 * and dimension units dialogs on the demo workspace, and what it writes back from their answers.
 * Scripted dialog classes are registered under the dialog component names, and the connector
 * creates them through the component registry. Each creation makes a new instance, so each class
 * keeps what it was shown and its scripted answer in static members that the tests set and read. A
 * test sets a script or answer, calls the connector or its dimension object, then checks what the
 * dialog was offered and what the workspace store holds. Failure cases check the HRESULT, the text
 * of the last error and that the store is unchanged.
 */
#include "platform/component_registry.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/sample/demo_plant.h"
#include "workspace_server/services/core/connector_dialogs.h"
#include "workspace_server/services/core/embedded_connector.h"
#include "workspace_server/services/folders/embedded_folder_services.h"

#include <functional>
#include <gtest/gtest.h>

using namespace workspace_server;

namespace {

// Each scripted dialog records what it was shown and answers as its script says.
class ScriptedProjectManagement : public IVXProjectManagementDialog {
public:
    // Copies the settings before the script can change them, so `shown` holds exactly what the
    // connector offered; the script's HRESULT and `ok` become the dialog's answer.
    HRESULT Edit(ProjectSettings& settings, std::int32_t, bool& ok) override {
        shown = settings;
        ++calls;
        return script(settings, ok);
    }
    // Must be assigned before the dialog opens, because calling an empty std::function throws
    // std::bad_function_call.
    static inline std::function<HRESULT(ProjectSettings&, bool&)> script;
    static inline ProjectSettings shown;
    // Counts how often the connector opened this dialog; SetUp resets it because statics outlive
    // each test.
    static inline int calls = 0;
};

class ScriptedDataDictionary : public IVXDataDictionaryDialog {
public:
    // Only records what it was shown: browsing has no answer to script, and it always returns
    // S_OK.
    HRESULT Browse(const DataDictionary& dictionary, std::int32_t) override {
        shown = dictionary;
        ++calls;
        return S_OK;
    }
    static inline DataDictionary shown;
    static inline int calls = 0;
};

class ScriptedDimensionSet : public IVXDimensionSetDialog {
public:
    // An empty `answer` means cancel: `ok` is false and `chosen` keeps the connector's current
    // set, which `current` captures before any change.
    HRESULT Choose(const std::vector<std::string>& unitSets, std::string& chosen, std::int32_t,
                   bool& ok) override {
        offered = unitSets;
        current = chosen;
        ok = !answer.empty();
        if (ok) {
            chosen = answer;
        }
        return S_OK;
    }
    static inline std::string answer;
    static inline std::vector<std::string> offered;
    static inline std::string current;
};

class ScriptedDimensionUnits : public IVXDimensionUnitsDialog {
public:
    // Records the unit set and the rows as offered, then lets the script edit the rows in place
    // and decide `ok`.
    HRESULT Choose(const std::string& unitSet, std::vector<DimensionUnitRow>& rows, std::int32_t,
                   bool& ok) override {
        shownSet = unitSet;
        shown = rows;
        return script(rows, ok);
    }
    static inline std::function<HRESULT(std::vector<DimensionUnitRow>&, bool&)> script;
    static inline std::string shownSet;
    static inline std::vector<DimensionUnitRow> shown;
};

// Each call of the returned factory makes a fresh instance, which is why the scripted dialogs keep
// their state in statics.
template <class Component>
platform::ComponentFactory Factory() {
    return [] { return std::make_shared<Component>(); };
}

class ConnectorDialogsTest : public test_support::DemoWorkspaceFixture {
protected:
    // Statics carry over from one test to the next, so the counters go back to zero and the
    // dimension set dialog starts out cancelling.
    void SetUp() override {
        DemoWorkspaceFixture::SetUp();
        ScriptedProjectManagement::calls = 0;
        ScriptedDataDictionary::calls = 0;
        ScriptedDimensionSet::answer.clear();
    }

    // Reads the flag through the folder services rather than the connector, which shows both see
    // the same workspace setting. EXPECT is used because gtest's ASSERT macros only work in
    // functions returning void.
    bool Restricted() {
        bool restricted = false;
        EXPECT_EQ(folders.GetManagementRestricted(workspace, restricted), S_OK);
        return restricted;
    }

    std::shared_ptr<IVXDimensionObject> DimensionObject() {
        std::shared_ptr<IVXDimensionObject> object;
        EXPECT_EQ(connector.GetDimensionObject(workspace, object), S_OK) << LastError();
        return object;
    }

    // Declared before `connector` so that it is constructed first: members are initialised in
    // declaration order, and the catalog takes this directory's path.
    test_support::TempDir catalogDir;
    EmbeddedConnector connector{std::make_shared<WorkspaceCatalog>(catalogDir.Path(), Author())};
    EmbeddedFolderServices folders;
    // Registering the scripted dialogs under the real component names makes the connector create
    // them instead of interactive dialogs.
    platform::ScopedComponentRegistration project{kProjectManagementDialogComponent,
                                                  Factory<ScriptedProjectManagement>()};
    platform::ScopedComponentRegistration dictionary{kDataDictionaryDialogComponent,
                                                     Factory<ScriptedDataDictionary>()};
    platform::ScopedComponentRegistration dimensionSet{kDimensionSetDialogComponent,
                                                       Factory<ScriptedDimensionSet>()};
    platform::ScopedComponentRegistration dimensionUnits{kDimensionUnitsDialogComponent,
                                                         Factory<ScriptedDimensionUnits>()};
};

TEST_F(ConnectorDialogsTest, ProjectManagementShowsAndStoresDescriptionAndRestriction) {
    // Mixes markup characters, quotes, an SQL-like fragment and a non-ASCII letter; the store must
    // give it back byte for byte.
    const std::string description = "Feed & reaction <areas> \"A\" '; DROP TABLE objects; -- Ü";
    ScriptedProjectManagement::script = [&](ProjectSettings& settings, bool& ok) {
        settings.name = "Renamed"; // the name is shown only
        settings.description = description;
        settings.managementRestricted = true;
        ok = true;
        return S_OK;
    };
    // The first opening shows the stored state: the demo name, no description and no restriction.
    // The script's rename is dropped, while the description and the flag are stored.
    ASSERT_EQ(connector.ShowProjectManagement(workspace, 0), S_OK) << LastError();
    EXPECT_EQ(ScriptedProjectManagement::shown.name, "Demo Plant");
    EXPECT_EQ(ScriptedProjectManagement::shown.description, "");
    EXPECT_FALSE(ScriptedProjectManagement::shown.managementRestricted);
    EXPECT_TRUE(Restricted()) << "the folder services read the same flag";
    EXPECT_EQ(Store().Property("Description"), description);
    EXPECT_EQ(Store().Name(), "Demo Plant");

    // The second opening checks the round trip: the dialog is offered what the first one stored,
    // and clearing the flag takes effect.
    ScriptedProjectManagement::script = [](ProjectSettings& settings, bool& ok) {
        settings.managementRestricted = false;
        ok = true;
        return S_OK;
    };
    ASSERT_EQ(connector.ShowProjectManagement(workspace, 0), S_OK) << LastError();
    EXPECT_EQ(ScriptedProjectManagement::shown.description, description);
    EXPECT_TRUE(ScriptedProjectManagement::shown.managementRestricted);
    EXPECT_FALSE(Restricted());
}

// Each case marks the workspace restricted, yet neither the flag nor a description may reach the
// store.
TEST_F(ConnectorDialogsTest, ProjectManagementCancelledFailedOrOversizedChangesNothing) {
    struct Case {
        const char* what;
        std::function<HRESULT(ProjectSettings&, bool&)> script;
        HRESULT expected;
        const char* message;
    };
    const Case cases[] = {
        {"cancelled",
         [](ProjectSettings& s, bool& ok) {
             s.managementRestricted = true;
             ok = false;
             return S_OK;
         },
         S_OK, ""},
        {"dialog failed",
         [](ProjectSettings& s, bool& ok) {
             s.managementRestricted = true;
             ok = true;
             // The dialog's failure wins over `ok`: its HRESULT is passed back and nothing is
             // written.
             return E_UNEXPECTED;
         },
         E_UNEXPECTED, "The project management dialog failed"},
        {"description too long",
         [](ProjectSettings& s, bool& ok) {
             // One byte over the limit makes the whole answer fail, so the restriction set on the
             // next line is not stored either.
             s.description.assign(ProjectSettingsStore::kMaxDescriptionBytes + 1, 'x');
             s.managementRestricted = true;
             ok = true;
             return S_OK;
         },
         E_INVALIDARG, "The description is longer than"},
    };
    for (const Case& c : cases) {
        ScriptedProjectManagement::script = c.script;
        EXPECT_EQ(connector.ShowProjectManagement(workspace, 0), c.expected) << c.what;
        // For the cancelled case the message is empty, and find("") returns 0, so this check
        // passes whatever the last error holds.
        EXPECT_NE(LastError().find(c.message), std::string::npos) << c.what;
        EXPECT_FALSE(Restricted()) << c.what;
        EXPECT_FALSE(Store().Property("Description").has_value()) << c.what;
    }
}

TEST_F(ConnectorDialogsTest, DialogsNeedAnOpenWorkspaceOfThisServerAndTheirComponent) {
    ScriptedProjectManagement::script = [](ProjectSettings&, bool& ok) {
        ok = true;
        return S_OK;
    };
    {
        platform::ScopedComponentRegistration missing(kProjectManagementDialogComponent, {});
        // An empty factory registration followed by an explicit unregistration leaves no component
        // under the name, so the connector reports the dialog as unavailable with E_FAIL.
        platform::ComponentRegistry::Instance().Unregister(kProjectManagementDialogComponent);
        EXPECT_EQ(connector.ShowProjectManagement(workspace, 0), E_FAIL);
        EXPECT_NE(LastError().find("The project management dialog is not available"),
                  std::string::npos);
    }
    // Taken while the workspace is open, to show that an object obtained earlier stops working
    // once the workspace closes.
    std::shared_ptr<IVXDimensionObject> dimensions = DimensionObject();
    ASSERT_TRUE(dimensions);

    embedded->Close();
    std::shared_ptr<IVXDimensionObject> none;
    EXPECT_EQ(connector.GetDimensionObject(workspace, none), E_FAIL);
    EXPECT_FALSE(none);
    EXPECT_EQ(connector.ShowProjectManagement(workspace, 0), E_FAIL);
    EXPECT_EQ(connector.OpenDataDictionary(workspace, platform::Variant("CT Master HVDD")), E_FAIL);
    // Starts as true so that the check below shows the failing call sets it to false.
    bool changed = true;
    EXPECT_EQ(dimensions->ShowDimensionSetDialog(0, changed), E_FAIL);
    EXPECT_FALSE(changed);
    EXPECT_EQ(ScriptedProjectManagement::calls, 0) << "no dialog without a workspace";
    EXPECT_EQ(ScriptedDataDictionary::calls, 0);

    // A null workspace pointer is an argument error, distinct from the E_FAIL of a closed
    // workspace.
    WorkspacePtr nothing;
    EXPECT_EQ(connector.ShowProjectManagement(nothing, 0), E_INVALIDARG);
    EXPECT_EQ(connector.GetDimensionObject(nothing, none), E_INVALIDARG);
    // Reads and drops the thread's error object left by the failures above.
    platform::GetErrorInfo();
}

TEST_F(ConnectorDialogsTest, DataDictionaryOffersTheClassTreeAndInheritedAttributes) {
    ASSERT_EQ(connector.OpenDataDictionary(workspace, platform::Variant("CT Master HVDD")), S_OK)
        << LastError();
    const DataDictionary& shown = ScriptedDataDictionary::shown;
    EXPECT_EQ(shown.Master(), "CT Master HVDD");
    // SI is the set used when no default is stored, as the dimension set test also shows.
    EXPECT_EQ(shown.UnitSet(), "SI");
    EXPECT_EQ(shown.ClassCount(), Store().Classes().Classes().size());
    ASSERT_FALSE(shown.Roots().empty());
    for (const std::string& root : shown.Roots()) {
        EXPECT_EQ(Store().Classes().Get(root).parentId, 0) << root;
    }
    const DataDictionary::ClassEntry* pump = shown.Find("Pump");
    ASSERT_TRUE(pump);
    EXPECT_EQ(pump->subclasses, (std::vector<std::string>{"CentrifugalPump", "ReciprocatingPump"}));

    // A reciprocating pump inherits the equipment's attributes and adds its own.
    const auto& attributes = shown.AttributesOf("ReciprocatingPump");
    auto find = [&](const std::string& name) -> const DataDictionary::AttributeEntry* {
        for (const auto& a : attributes) {
            if (a.name == name) {
                return &a;
            }
        }
        return nullptr;
    };
    const auto* pressure = find("DesignPressure");
    ASSERT_TRUE(pressure);
    EXPECT_EQ(pressure->dataType, "Real");
    EXPECT_EQ(pressure->multiplicity, "1");
    // The dimension text joins the dimension with its unit's display name in the current set: SI
    // gives Pressure the unit kPag, displayed as "kPa g", hence "Pressure (kPa g)".
    EXPECT_EQ(pressure->dimension, "Pressure (kPa g)");
    // An inherited attribute names the ancestor that defines it, not the class that was asked
    // about.
    EXPECT_NE(pressure->definedBy, "ReciprocatingPump");
    const auto* stroke = find("StrokeLength");
    ASSERT_TRUE(stroke);
    EXPECT_EQ(stroke->definedBy, "ReciprocatingPump");
    const auto* material = find("Material");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->enumeration, "Material");
    // Unknown classes give an empty attribute list and a null entry rather than an error.
    EXPECT_TRUE(shown.AttributesOf("NoSuchClass").empty());
    EXPECT_EQ(shown.Find("NoSuchClass"), nullptr);
}

TEST_F(ConnectorDialogsTest, DimensionSetStoresTheDefaultUnitSet) {
    std::shared_ptr<IVXDimensionObject> dimensions = DimensionObject();
    // Starts as true so that a cancelled dialog must actively report no change.
    bool changed = true;
    ASSERT_EQ(dimensions->ShowDimensionSetDialog(0, changed), S_OK) << LastError();
    EXPECT_FALSE(changed) << "cancelled";
    EXPECT_EQ(ScriptedDimensionSet::offered, (std::vector<std::string>{"SI", "US"}));
    EXPECT_EQ(ScriptedDimensionSet::current, "SI") << "the first set when none is stored";

    // A lower-case answer still matches, and the store keeps the set's own spelling, "US".
    ScriptedDimensionSet::answer = "us";
    ASSERT_EQ(dimensions->ShowDimensionSetDialog(0, changed), S_OK) << LastError();
    EXPECT_TRUE(changed);
    EXPECT_EQ(Store().Property("DefaultUnitSet"), "US") << "the set's own spelling";
    EXPECT_EQ(DimensionSettings::DefaultUnitSet(Store()), "US");

    // Choosing the stored set again reports no change; `current` shows the dialog was offered the
    // new default.
    ScriptedDimensionSet::answer = "US";
    ASSERT_EQ(dimensions->ShowDimensionSetDialog(0, changed), S_OK);
    EXPECT_EQ(ScriptedDimensionSet::current, "US");
    EXPECT_FALSE(changed) << "the same set again";

    // A name that matches no set, containing markup characters, is refused with E_INVALIDARG, and
    // the stored default stays "US".
    ScriptedDimensionSet::answer = "Imperial\"/><x";
    EXPECT_EQ(dimensions->ShowDimensionSetDialog(0, changed), E_INVALIDARG);
    EXPECT_FALSE(changed);
    EXPECT_NE(LastError().find("There is no unit set"), std::string::npos);
    EXPECT_EQ(Store().Property("DefaultUnitSet"), "US");
}

TEST_F(ConnectorDialogsTest, DimensionUnitsChangeTheDefaultSetsEntries) {
    Store().SetProperty("DefaultUnitSet", "US");
    std::shared_ptr<IVXDimensionObject> dimensions = DimensionObject();
    ScriptedDimensionUnits::script = [](std::vector<DimensionUnitRow>& rows, bool& ok) {
        for (DimensionUnitRow& row : rows) {
            if (row.dimension == "Pressure") {
                row.chosen = "barg";
            }
        }
        ok = true;
        return S_OK;
    };
    bool changed = false;
    ASSERT_EQ(dimensions->ShowDimensionUnitsDialog(0, changed), S_OK) << LastError();
    EXPECT_TRUE(changed);
    EXPECT_EQ(ScriptedDimensionUnits::shownSet, "US");
    ASSERT_EQ(ScriptedDimensionUnits::shown.size(), Store().Units().Dimensions().size());
    const DimensionUnitRow& pressure = ScriptedDimensionUnits::shown.front();
    EXPECT_EQ(pressure.dimension, "Pressure");
    EXPECT_EQ(pressure.chosen, "psig");
    ASSERT_EQ(pressure.options.size(), 3u);
    EXPECT_EQ(pressure.options[0].name, "kPag");
    EXPECT_EQ(pressure.options[0].displayName, "kPa g");

    // Only the US entry changes; SI keeps kPag.
    EXPECT_EQ(Store().Units().UnitFor("US", "Pressure")->name, "barg");
    EXPECT_EQ(Store().Units().UnitFor("SI", "Pressure")->name, "kPag");
    // Reopening the workspace file shows the change was written to the file as well as to the open
    // store.
    auto reopened = WorkspaceStore::Open(File());
    EXPECT_EQ(reopened->Units().UnitFor("US", "Pressure")->name, "barg");

    // Confirming what is there already changes nothing.
    ScriptedDimensionUnits::script = [](std::vector<DimensionUnitRow>&, bool& ok) {
        ok = true;
        return S_OK;
    };
    // Rows returned unedited give no change, even though the dialog answered ok.
    ASSERT_EQ(dimensions->ShowDimensionUnitsDialog(0, changed), S_OK);
    EXPECT_FALSE(changed);
}

// A wrong answer is refused as a whole, so a valid change in the same answer must not be applied
// either.
TEST_F(ConnectorDialogsTest, DimensionUnitsRefuseWrongAnswersWhole) {
    struct Case {
        const char* what;
        std::function<void(std::vector<DimensionUnitRow>&)> edit;
        const char* message;
    };
    const Case cases[] = {
        {"a unit of another dimension",
         [](auto& rows) {
             // The first row's change is valid; giving the second row a Pressure unit makes the
             // whole answer fail.
             rows[0].chosen = "barg";
             rows[1].chosen = "psig";
         },
         "is no unit of the dimension"},
        {"a display name for a name",
         [](auto& rows) {
             // Display names are not accepted in place of unit names: "kPa g" is refused although
             // it labels kPag.
             rows[1].chosen = "degF";
             rows[0].chosen = "kPa g";
         },
         "is no unit of the dimension"},
        {"an unknown dimension",
         [](auto& rows) {
             rows[0].chosen = "barg";
             // Adds a row for a dimension the store lacks, after a valid change.
             rows.push_back({"Loudness", {}, "dB"});
         },
         "There is no dimension"},
    };
    std::shared_ptr<IVXDimensionObject> dimensions = DimensionObject();
    for (const Case& c : cases) {
        // Captures `c` by reference; the script runs inside this iteration's dialog call and is
        // reassigned before any later call.
        ScriptedDimensionUnits::script = [&](std::vector<DimensionUnitRow>& rows, bool& ok) {
            c.edit(rows);
            ok = true;
            return S_OK;
        };
        bool changed = true;
        EXPECT_EQ(dimensions->ShowDimensionUnitsDialog(0, changed), E_INVALIDARG) << c.what;
        EXPECT_FALSE(changed) << c.what;
        EXPECT_NE(LastError().find(c.message), std::string::npos) << c.what;
        // No default is stored in this test, so the SI entries are the ones in play, and they must
        // be unchanged.
        EXPECT_EQ(Store().Units().UnitFor("SI", "Pressure")->name, "kPag") << c.what;
        EXPECT_EQ(Store().Units().UnitFor("SI", "Temperature")->name, "degC") << c.what;
    }

    // A cancelled answer discards its edits and still returns S_OK.
    ScriptedDimensionUnits::script = [](std::vector<DimensionUnitRow>& rows, bool& ok) {
        rows[0].chosen = "barg";
        ok = false;
        return S_OK;
    };
    bool changed = true;
    EXPECT_EQ(dimensions->ShowDimensionUnitsDialog(0, changed), S_OK);
    EXPECT_FALSE(changed) << "cancelled";
    EXPECT_EQ(Store().Units().UnitFor("SI", "Pressure")->name, "kPag");
}

} // namespace
