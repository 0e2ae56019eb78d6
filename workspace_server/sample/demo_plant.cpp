/*
 * Seeds a new workspace with a complete demo plant by making the same store calls a client's edits
 * would. SeedDemoPlant swaps in a clock that advances one minute per reading and runs
 * DemoBuilder::Build inside one database transaction. Build fills the cases, folders, diagrams,
 * equipment, instruments, lines and datasheets in a fixed order, because later steps look up Oids
 * recorded by earlier ones in the builder's maps. The final steps add claims and scope, saved
 * filters, review snapshots, method inputs and reference data. Changing that order can make a map
 * lookup throw or leave references empty.
 */
#include "workspace_server/sample/demo_plant.h"

#include "platform/text.h"
#include "workspace_server/documents/document_review.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/sample/demo_reference_data.h"
#include "workspace_server/storage/transaction.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace workspace_server {

namespace {

using namespace std::chrono_literals;

// A clock that starts on a fixed morning and moves on a minute at every reading, so the
// demo's time stamps are the same on every run and still tell one change from the next.
Clock DemoClock() {
    // The time point lives behind a shared_ptr so that every copy of the returned Clock advances
    // the same value. The first reading is already one minute past the fixed start, because the
    // lambda adds the minute before it returns.
    auto now = std::make_shared<std::chrono::system_clock::time_point>(
        std::chrono::sys_days{std::chrono::year{2024} / 3 / 4} + 8h);
    return [now] {
        *now += 1min;
        return *now;
    };
}

// Each unit helper wraps AttributeValue::Real with a fixed unit string, so every value of one
// quantity in the demo carries the same unit.
AttributeValue Pressure(double kPag) {
    return AttributeValue::Real(kPag, "kPag");
}
AttributeValue Temperature(double degC) {
    return AttributeValue::Real(degC, "degC");
}
AttributeValue Flow(double m3h) {
    return AttributeValue::Real(m3h, "m3/h");
}
AttributeValue Power(double kW) {
    return AttributeValue::Real(kW, "kW");
}
AttributeValue Length(double mm) {
    return AttributeValue::Real(mm, "mm");
}
AttributeValue Mass(double kg) {
    return AttributeValue::Real(kg, "kg");
}
AttributeValue Density(double kgm3) {
    return AttributeValue::Real(kgm3, "kg/m3");
}
// Works on its own copy of the value and overwrites both texts. Calls that want only a postfix
// pass "" as the prefix, as in Described(Flow(55), "", "max").
AttributeValue Described(AttributeValue value, std::string prefix, std::string postfix = {}) {
    value.prefix = std::move(prefix);
    value.postfix = std::move(postfix);
    return value;
}

// Builds the demo content through the stores, as a client's changes would.
class DemoBuilder {
public:
    // The two extra authors let some objects be created, claimed or locked in another user's name,
    // so the demo shows items that the seeding author does not own.
    DemoBuilder(WorkspaceStore& store, const ChangeAuthor& author)
        : store_(store), author_(author), colleague_{kDemoColleague, "Explorer", "ENG-WS-014"},
          instrumentEngineer_{"r.mendes", "Instrument Index", "ENG-WS-022"} {}

    void Build();

private:
    // One row of the equipment table in MakeEquipment. The string members point at literals, so a
    // row never owns its text.
    struct Equipment {
        const char* tag;
        const char* className;
        const char* service;
        int area;
        double designPressure;    // kPa g
        double designTemperature; // °C
        // Same units as the design pair. These two are written only in the operating case, and for
        // rotating equipment also in the start-up case.
        double operatingPressure;
        double operatingTemperature;
        const char* material;
        const char* manufacturer;
        const char* model;
        const char* purchaseDate;
        bool insulated;
        double weight; // kg
    };

    Oid Folder(Oid parent, const std::string& name, const char* className = "Folder");
    Oid Item(const char* className, const std::string& name, std::initializer_list<Oid> folders,
             const ChangeAuthor* owner = nullptr);
    void Set(Oid oid, const char* attribute, CaseId caseId, const AttributeValue& value);
    void SetVector(Oid oid, const char* attribute, CaseId caseId,
                   const std::vector<AttributeValue>& values);

    void MakeCases();
    void MakeFolders();
    void MakeEquipment();
    void MakeEquipmentValues(Oid oid, const Equipment& item, int index);
    void MakeNozzleSchedule(Oid equipment, const std::string& tag, int index);
    void MakeInstruments();
    void MakeDiagrams();
    void MakeLines();
    void MakeDatasheets();
    void MakeFilesAndOthers();
    void MakeOwnershipStates();
    void MakeSavedFilters();
    void MakeDocumentVersions();
    void MakeMethodInputs();
    void MakeReferenceData();

    // at() throws std::out_of_range for any area other than the 100, 200 and 300 folders that
    // MakeFolders creates.
    Oid AreaFolder(int area) const { return areas_.at(area); }
    Oid TypeFolder(const std::string& className);
    // Throws for a tag that is not yet recorded. MakeLines therefore checks for an empty from or
    // to tag before it calls this.
    Oid Equip(const std::string& tag) const { return equipment_.at(tag); }

    WorkspaceStore& store_;
    ChangeAuthor author_;
    ChangeAuthor colleague_;
    ChangeAuthor instrumentEngineer_;
    // Filled by MakeCases. Until it runs, every Set would write under case id 0.
    CaseId design_ = 0, operating_ = 0, startUp_ = 0;
    Oid root_ = 0, byType_ = 0, byStatus_ = 0, documents_ = 0, templates_ = 0, lines_ = 0,
        files_ = 0, released_ = 0;
    // Keyed by area number (100, 200 or 300). MakeFolders fills it, and it must run before any
    // item is placed.
    std::map<int, Oid> areas_;
    std::map<std::string, Oid> typeFolders_;
    std::map<std::string, Oid> statusFolders_;
    // Tag to Oid for equipment, motors and instruments, plus V-302 and P-102C added later. Being a
    // std::map, it is iterated in tag order, not table order, which fixes the indexes in
    // MakeDatasheets and MakeMethodInputs.
    std::map<std::string, Oid> equipment_;
    // Filled by MakeDiagrams. MakeInstruments and MakeLines pick a sheet by taking a number modulo
    // the size of this list, so MakeDiagrams must run before both.
    std::map<int, std::vector<Oid>> pidsByArea_;
    std::map<int, Oid> pfdByArea_;
    // The order follows the template rows in MakeDiagrams: index 0 is the PFD template and index 1
    // is the P&ID template.
    std::vector<Oid> drawingTemplates_;

    // Where each document stands in its review cycle (0 current .. 3 issued), with the
    // revision and reason it is issued with; MakeDocumentVersions brings it there.
    struct ReviewState {
        Oid document = 0;
        int state = 0;
        std::string revision;
        std::string reason;
    };
    std::vector<ReviewState> reviews_;
};

// Creates the object under the builder's author, then links it under its parent. The class name
// lets the same helper create document, retrievable and plant-breakdown containers.
Oid DemoBuilder::Folder(Oid parent, const std::string& name, const char* className) {
    Oid oid = store_.Objects().Create(NewObject{className, name}, author_);
    store_.Folders().Add(parent, oid);
    return oid;
}

// The object is created in the owner's name when one is given, otherwise in the builder's
// author's. An empty folder list leaves the object unfiled, as nozzle schedules are.
Oid DemoBuilder::Item(const char* className, const std::string& name,
                      std::initializer_list<Oid> folders, const ChangeAuthor* owner) {
    Oid oid = store_.Objects().Create(NewObject{className, name}, owner ? *owner : author_);
    for (Oid folder : folders) {
        store_.Folders().Add(folder, oid);
    }
    return oid;
}

// Every attribute write in the builder goes through here or SetVector under the builder's author,
// even for objects created in another user's name.
void DemoBuilder::Set(Oid oid, const char* attribute, CaseId caseId, const AttributeValue& value) {
    store_.Attributes().Set(ValueKey{oid, attribute, caseId}, value, author_);
}

void DemoBuilder::SetVector(Oid oid, const char* attribute, CaseId caseId,
                            const std::vector<AttributeValue>& values) {
    store_.Attributes().SetVector(oid, attribute, caseId, values, author_);
}

// The Design case is looked up rather than created, so it must already exist in a new store.
// Operating and Start-up are created as global cases.
void DemoBuilder::MakeCases() {
    design_ = store_.Cases().Get("Design").id;
    operating_ = store_.Cases().CreateGlobal("Operating");
    startUp_ = store_.Cases().CreateGlobal("Start-up");
}

// The status folders are created by name and looked up through statusFolders_. The issued folder
// is named "Issued Documents", not "Issued", so callers map state 3 to it explicitly.
void DemoBuilder::MakeFolders() {
    root_ = store_.RootFolder();
    byType_ = Folder(root_, "Equipment by Type");
    byStatus_ = Folder(root_, "Information by Status");
    areas_[100] = Folder(root_, "Area 100 Feed");
    areas_[200] = Folder(root_, "Area 200 Reaction");
    areas_[300] = Folder(root_, "Area 300 Separation");
    documents_ = Folder(root_, "Documents", "DocumentFolder");
    lines_ = Folder(root_, "Lines");
    files_ = Folder(root_, "Files");
    released_ = Folder(root_, "Released Documents and Data", "RetrievableFolder");
    templates_ = Folder(documents_, "Drawing Templates");

    for (const char* name :
         {"Pumps", "Vessels", "Heat Exchangers", "Compressors", "Motors", "Instruments"}) {
        typeFolders_[name] = Folder(byType_, name);
    }
    for (const char* name :
         {"Current", "Submitted", "Checked", "Issued Documents", "Claimed Items", "Shared Items"}) {
        statusFolders_[name] = Folder(byStatus_, name);
    }
}

// The checks run in order and the first match wins. Any class derived from none of the five bases
// falls through to the Instruments folder, whatever it is.
Oid DemoBuilder::TypeFolder(const std::string& className) {
    ClassModel& classes = store_.Classes();
    if (classes.IsDerived(className, "Pump")) {
        return typeFolders_.at("Pumps");
    }
    if (classes.IsDerived(className, "Vessel")) {
        return typeFolders_.at("Vessels");
    }
    if (classes.IsDerived(className, "HeatExchanger")) {
        return typeFolders_.at("Heat Exchangers");
    }
    if (classes.IsDerived(className, "Compressor")) {
        return typeFolders_.at("Compressors");
    }
    if (classes.IsDerived(className, "Motor")) {
        return typeFolders_.at("Motors");
    }
    return typeFolders_.at("Instruments");
}

// Creates the templates, one PFD per area and two or three P&ID sheets per area, and queues each
// document's target review state in reviews_.
void DemoBuilder::MakeDiagrams() {
    struct TemplateRow {
        const char* name;
        const char* file;
        const char* sheetSize;
    };
    for (const TemplateRow& row :
         {TemplateRow{"A1 Process Flow Sheet", "templates/pfd-a1.dwt", "A1"},
          TemplateRow{"A1 P&ID Sheet", "templates/pid-a1.dwt", "A1"},
          TemplateRow{"A3 Isometric Sheet", "templates/iso-a3.dwt", "A3"}}) {
        Oid oid = Item("DrawingTemplate", row.name, {templates_});
        Set(oid, "TemplateFile", design_, AttributeValue::Text(row.file));
        Set(oid, "SheetSize", design_, AttributeValue::Text(row.sheetSize));
        // Pushed in row order, so the indexes used below pick the PFD and P&ID templates.
        drawingTemplates_.push_back(oid);
    }
    // Diagrams run through the review cycle: each state keeps its own schematic.
    const char* states[] = {"Current", "Submitted", "Checked", "Issued"};
    int sequence = 0;
    for (int area : {100, 200, 300}) {
        // Gives PFD-100 state 1, PFD-200 state 2 and PFD-300 state 3. The PFDs themselves are not
        // placed in any status folder.
        int state = (area / 100) % 4;
        Oid pfd = Item("PFD", platform::Format("PFD-%d Process Flow Diagram", area),
                       {documents_, AreaFolder(area)});
        pfdByArea_[area] = pfd;
        Set(pfd, "DocumentNumber", design_,
            AttributeValue::Text(platform::Format("NF-%d-PFD-001", area)));
        Set(pfd, "Template", design_, AttributeValue::Reference(drawingTemplates_[0]));
        Set(pfd, "SheetNumber", design_, AttributeValue::Integer(1));
        Set(pfd, "Status", design_, AttributeValue::Text("Current"));
        Set(pfd, "Revision", design_, AttributeValue::Text("A"));
        reviews_.push_back({pfd, state, "0", "Issued for design"});
        // Area 100 gets three sheets and the other areas two, seven sheets in all.
        for (int sheet = 1; sheet <= (area == 100 ? 3 : 2); ++sheet) {
            // The sequence runs across all areas. Area 100's sheets get states 0, 1 and 2, area
            // 200's get 3 and 0, and area 300's get 1 and 2.
            int pidState = (sequence++) % 4;
            Oid pid = Item("PPID", platform::Format("PID-%d-%02d", area, sheet),
                           {documents_, AreaFolder(area)});
            pidsByArea_[area].push_back(pid);
            Set(pid, "DocumentNumber", design_,
                AttributeValue::Text(platform::Format("NF-%d-PID-%03d", area, sheet)));
            Set(pid, "Template", design_, AttributeValue::Reference(drawingTemplates_[1]));
            Set(pid, "SheetNumber", design_, AttributeValue::Integer(sheet));
            Set(pid, "Status", design_, AttributeValue::Text("Current"));
            // The revision letter follows the state: 0 gives A, 3 gives D.
            Set(pid, "Revision", design_,
                AttributeValue::Text(std::string(1, static_cast<char>('A' + pidState))));
            reviews_.push_back({pid, pidState, "0", "Issued for design"});
            // states[3] is "Issued", which is not a status folder, so state 3 is mapped to "Issued
            // Documents".
            store_.Folders().Add(
                statusFolders_.at(pidState == 3 ? "Issued Documents" : states[pidState]), pid);
        }
    }
}

// Creates each table row in its area and type folders, fills its values, then gives every pump or
// compressor a motor.
void DemoBuilder::MakeEquipment() {
    // Tag, class, service, area, design P (kPa g), design T (°C), operating P, operating T,
    // material, manufacturer, model, purchase date, insulated, weight (kg).
    const Equipment items[] = {
        {"T-101", "Tank", "Feed Storage Tank", 100, 150, 65, 5, 25, "CS", "Tanktech", "FR-2400",
         "2023-05-11", false, 41500},
        {"T-102", "Tank", "Slop Tank", 100, 150, 65, 5, 30, "CS", "Tanktech", "CR-800",
         "2023-05-11", false, 9800},
        {"V-101", "Drum", "Feed Surge Drum", 100, 1050, 120, 820, 40, "CS", "Halden Vessels",
         "HD-18", "2023-06-02", false, 7400},
        {"E-101", "ShellAndTubeExchanger", "Feed Preheater", 100, 1900, 220, 1450, 160, "SS316",
         "Brennar Heat Transfer", "BEM-600", "2023-07-19", true, 5200},
        {"P-101A", "CentrifugalPump", "Feed Pump", 100, 2400, 80, 1650, 30, "CS", "Vortan Pumps",
         "VX-80-250", "2023-08-21", false, 820},
        {"P-101B", "CentrifugalPump", "Feed Pump (spare)", 100, 2400, 80, 1650, 30, "CS",
         "Vortan Pumps", "VX-80-250", "2023-08-21", false, 820},
        {"P-102A", "CentrifugalPump", "Feed Booster Pump", 100, 3100, 80, 2300, 30, "CS",
         "Vortan Pumps", "VX-50-200", "2023-08-21", false, 540},
        {"P-102B", "CentrifugalPump", "Feed Booster Pump (spare)", 100, 3100, 80, 2300, 30, "CS",
         "Vortan Pumps", "VX-50-200", "2023-08-21", false, 540},
        {"V-201", "Vessel", "Hydrotreating Reactor", 200, 5200, 420, 4600, 360, "Inconel",
         "Halden Vessels", "HR-32", "2023-04-03", true, 86000},
        {"V-202", "Drum", "Reactor Effluent Separator", 200, 4800, 180, 4300, 55, "SS316",
         "Halden Vessels", "HS-24", "2023-04-17", false, 18200},
        {"E-201", "ShellAndTubeExchanger", "Feed/Effluent Exchanger", 200, 5200, 420, 4500, 340,
         "SS316", "Brennar Heat Transfer", "BEU-900", "2023-05-30", true, 14800},
        {"E-202", "AirCooler", "Reactor Effluent Cooler", 200, 4800, 200, 4350, 120, "CS",
         "Aerotherm", "AC-3x12", "2023-06-14", false, 23000},
        {"C-201", "Compressor", "Recycle Gas Compressor", 200, 5600, 90, 4900, 45, "CS",
         "Kestrel Compression", "RC-2200", "2023-03-09", false, 31000},
        {"P-201A", "ReciprocatingPump", "Reactor Charge Pump", 200, 6200, 90, 5100, 45, "Duplex",
         "Plungertec", "PT-3X", "2023-07-01", false, 2600},
        {"P-201B", "ReciprocatingPump", "Reactor Charge Pump (spare)", 200, 6200, 90, 5100, 45,
         "Duplex", "Plungertec", "PT-3X", "2023-07-01", false, 2600},
        {"COL-301", "Column", "Stabiliser", 300, 1400, 260, 1100, 210, "CS", "Halden Vessels",
         "ST-30T", "2023-02-20", true, 52000},
        {"V-301", "Drum", "Stabiliser Reflux Drum", 300, 1400, 90, 1050, 45, "CS", "Halden Vessels",
         "HD-12", "2023-06-02", false, 6100},
        {"E-301", "ShellAndTubeExchanger", "Stabiliser Reboiler", 300, 1600, 290, 1150, 240,
         "SS304", "Brennar Heat Transfer", "BKU-700", "2023-05-30", true, 9700},
        {"E-302", "AirCooler", "Stabiliser Overhead Condenser", 300, 1400, 160, 1080, 95, "CS",
         "Aerotherm", "AC-2x9", "2023-06-14", false, 15500},
        {"P-301A", "CentrifugalPump", "Reflux Pump", 300, 1900, 90, 1350, 45, "CS", "Vortan Pumps",
         "VX-40-160", "2023-08-21", false, 410},
        {"P-301B", "CentrifugalPump", "Reflux Pump (spare)", 300, 1900, 90, 1350, 45, "CS",
         "Vortan Pumps", "VX-40-160", "2023-08-21", false, 410},
        {"P-302A", "CentrifugalPump", "Stabiliser Bottoms Pump", 300, 2100, 260, 1500, 210, "SS316",
         "Vortan Pumps", "VX-50-250H", "2023-08-21", true, 690},
        {"P-302B", "CentrifugalPump", "Stabiliser Bottoms Pump (spare)", 300, 2100, 260, 1500, 210,
         "SS316", "Vortan Pumps", "VX-50-250H", "2023-08-21", true, 690},
        {"T-401", "Tank", "Product Storage Tank", 300, 150, 65, 5, 35, "CS", "Tanktech", "FR-3600",
         "2023-05-11", false, 58000},
        {"C-501", "Compressor", "Off-gas Compressor", 300, 1200, 80, 900, 40, "CS",
         "Kestrel Compression", "SC-450", "2023-03-09", false, 8800},
    };

    // Counts rows in table order. The index drives the per-item variations in MakeEquipmentValues
    // and MakeNozzleSchedule, so reordering the table changes those values.
    int index = 0;
    for (const Equipment& item : items) {
        Oid oid = Item(item.className, item.tag, {AreaFolder(item.area)});
        equipment_[item.tag] = oid;
        store_.Folders().Add(TypeFolder(item.className), oid);
        MakeEquipmentValues(oid, item, index++);
    }

    // Drivers: every pump and compressor has its motor.
    int motors = 0;
    // The motor count counts only driven items, so the first driven row gets 30 kW, the fourth 75
    // kW, and the fifth starts again at 30 kW.
    for (const Equipment& item : items) {
        bool driven = store_.Classes().IsDerived(item.className, "Pump") ||
                      store_.Classes().IsDerived(item.className, "Compressor");
        if (!driven) {
            continue;
        }
        // Drops the first two characters of the tag. P-101A becomes M-101A and C-201 becomes
        // M-201.
        std::string tag = std::string("M-") + (item.tag + 2);
        // Compressors take 900 kW, or 450 kW in area 300. Every other driven item takes 30, 45, 60
        // or 75 kW by turn.
        double kW = store_.Classes().IsDerived(item.className, "Compressor")
                        ? (item.area == 300 ? 450.0 : 900.0)
                        : 30.0 + 15 * (motors % 4);
        Oid motor = Item("Motor", tag, {AreaFolder(item.area), typeFolders_.at("Motors")});
        equipment_[tag] = motor;
        Set(motor, "Service", design_, AttributeValue::Text(std::string(item.service) + " Motor"));
        Set(motor, "Power", design_, Power(kW));
        // Only the compressor motors (450 or 900 kW) exceed 200 kW. The pump motors, at 75 kW at
        // most, always get 400.
        Set(motor, "RatedVoltage", design_, AttributeValue::Integer(kW > 200 ? 4160 : 400));
        // The first driven item and every third after it get 2960. The others get 1480.
        Set(motor, "Speed", design_, AttributeValue::Integer(motors % 3 == 0 ? 2960 : 1480));
        Set(motor, "Manufacturer", design_, AttributeValue::Text("Ostrava Electric"));
        Set(motor, "Material", design_, AttributeValue::Text("CS"));
        // The link runs from the driven item to its motor. The motor holds no reference back.
        Set(equipment_.at(item.tag), "DrivenBy", design_, AttributeValue::Reference(motor));
        ++motors;
    }
}

// Writes the common values in the design case, then adds class-specific blocks. An item can fall
// into several blocks, since each block tests its own base class.
void DemoBuilder::MakeEquipmentValues(Oid oid, const Equipment& item, int index) {
    ClassModel& classes = store_.Classes();
    const std::string className = item.className;
    Set(oid, "Service", design_, AttributeValue::Text(item.service));
    Set(oid, "Description", design_,
        AttributeValue::Text(platform::Format("%s, area %d", item.service, item.area)));
    Set(oid, "DesignPressure", design_, Pressure(item.designPressure));
    Set(oid, "DesignTemperature", design_, Temperature(item.designTemperature));
    Set(oid, "Material", design_, AttributeValue::Text(item.material));
    Set(oid, "Manufacturer", design_, AttributeValue::Text(item.manufacturer));
    Set(oid, "ModelNumber", design_, AttributeValue::Text(item.model));
    Set(oid, "PurchaseDate", design_, AttributeValue::Text(item.purchaseDate));
    Set(oid, "Insulated", design_, AttributeValue::Boolean(item.insulated));
    // Vendors confirm weights late: early ones are estimates.
    Set(oid, "Weight", design_,
        index % 3 == 0 ? Described(Mass(item.weight), "approx") : Mass(item.weight));
    // Zero-padded to five digits. Index 0 gives NF-EQ-01200.
    Set(oid, "ExternalId", design_,
        AttributeValue::Text(platform::Format("NF-EQ-%05d", 1200 + index)));
    // True for indexes 2, 9, 16 and 23. V-101 (index 2, area 100) gets 1-EQ-02.
    if (index % 7 == 2) {
        Set(oid, "OldTagNumber", design_,
            AttributeValue::Text(platform::Format("%d-EQ-%02d", item.area / 100, index)));
    }

    // Tanks are not operated in a start-up case of their own; rotating equipment is.
    Set(oid, "OperatingPressure", operating_, Pressure(item.operatingPressure));
    Set(oid, "OperatingTemperature", operating_, Temperature(item.operatingTemperature));
    // Rotating items also get start-up values: 60 % of the operating pressure and 15 °C.
    bool rotating =
        classes.IsDerived(className, "Pump") || classes.IsDerived(className, "Compressor");
    if (rotating) {
        Set(oid, "OperatingPressure", startUp_, Pressure(item.operatingPressure * 0.6));
        Set(oid, "OperatingTemperature", startUp_, Temperature(15));
    }

    if (classes.IsDerived(className, "Pump")) {
        // For P-101A (index 4) the flow is 50: 55 max in Design, 50 approx in Operating and 25 in
        // Start-up. Its power is 15 + 4.5 × 4 = 33 kW.
        double flow = 20.0 + 7.5 * index;
        Set(oid, "FlowRate", design_, Described(Flow(flow * 1.1), "", "max"));
        Set(oid, "FlowRate", operating_, Described(Flow(flow), "approx"));
        Set(oid, "FlowRate", startUp_, Flow(flow * 0.5));
        Set(oid, "Density", design_, Density(item.area == 300 ? 612 : 742.5));
        Set(oid, "Density", operating_, Density(item.area == 300 ? 598.3 : 730));
        // Centrifugal pumps alternate between one and two stages by index. Other pumps always have
        // one.
        Set(oid, "NumberOfStages", design_,
            AttributeValue::Integer(className == "CentrifugalPump" ? 1 + index % 2 : 1));
        // These two pumps carry a placeholder text in place of a power figure.
        if (std::string(item.tag) == "P-201A") {
            Set(oid, "Power", design_, AttributeValue::Substituted("By vendor", "kW"));
        } else if (std::string(item.tag) == "P-302B") {
            Set(oid, "Power", design_, AttributeValue::Substituted("TBD", "kW"));
        } else {
            Set(oid, "Power", design_, Power(15 + 4.5 * index));
        }
        // Suction and discharge: the discharge one size down, as pumps are built.
        SetVector(oid, "NozzleSizes", design_, {Length(index % 2 ? 100 : 150), Length(80)});
        if (className == "ReciprocatingPump") {
            Set(oid, "StrokeLength", design_, Length(152.4));
            Set(oid, "StrokesPerMinute", design_, AttributeValue::Integer(220));
        }
    }
    if (classes.IsDerived(className, "Compressor")) {
        // The operating flow is 3800 for every compressor, whatever its area.
        Set(oid, "FlowRate", design_, Flow(item.area == 300 ? 1800 : 4200));
        Set(oid, "FlowRate", operating_, Described(Flow(3800), "approx"));
        Set(oid, "Power", design_, Described(Power(item.area == 300 ? 420 : 850), "", "max"));
        // For C-201 (operating 4900) the operating suction is 2695 and the start-up suction is
        // 1470.
        Set(oid, "SuctionPressure", operating_, Pressure(item.operatingPressure * 0.55));
        Set(oid, "DischargePressure", operating_, Pressure(item.operatingPressure));
        Set(oid, "SuctionPressure", startUp_, Pressure(item.operatingPressure * 0.3));
    }
    if (classes.IsDerived(className, "Vessel")) {
        // V-201 at index 8 gets 1200 + 300 × 3 = 2100 mm diameter and a 3600 mm tangent length.
        Set(oid, "Diameter", design_, Length(1200 + 300 * (index % 5)));
        Set(oid, "TangentLength", design_, Length(3600 + 900 * (index % 4)));
        // && binds before ?:, so only a drum at an odd index is horizontal. V-202 (index 9) is
        // horizontal and V-101 (index 2) is vertical.
        Set(oid, "Orientation", design_,
            AttributeValue::Text(className == "Drum" && index % 2 ? "Horizontal" : "Vertical"));
        SetVector(oid, "NozzleSizes", design_, {Length(150), Length(100), Length(50), Length(25)});
        MakeNozzleSchedule(oid, item.tag, index);
    }
    // Matched on the exact class name, not on derivation. Of the tanks, T-101 (41500 kg) and T-401
    // (58000 kg) get a floating roof and T-102 does not.
    if (className == "Tank") {
        Set(oid, "FloatingRoof", design_, AttributeValue::Boolean(item.weight > 40000));
    }
    if (className == "Column") {
        Set(oid, "NumberOfTrays", design_, AttributeValue::Integer(30));
        // A temperature profile down the column, top tray first.
        std::vector<AttributeValue> profile;
        // Six readings in the Operating case, from 95 °C in steps of 22.5 to 207.5 °C.
        for (int tray = 0; tray < 6; ++tray) {
            profile.push_back(Temperature(95 + 22.5 * tray));
        }
        SetVector(oid, "TrayTemperatures", operating_, profile);
    }
    // Shell-and-tube units get TEMA data and a nozzle schedule. Any other exchanger class is given
    // fan data instead.
    if (classes.IsDerived(className, "HeatExchanger")) {
        if (std::string(item.tag) == "E-202") {
            Set(oid, "Duty", design_, AttributeValue::Substituted("TBD", "kW"));
        } else {
            // E-101 at index 3 gets 850 + 410 × 3 = 2080 kW in Design, and 780 + 380 × 3 = 1920 kW
            // approx in Operating.
            Set(oid, "Duty", design_, Power(850 + 410 * (index % 5)));
        }
        Set(oid, "Duty", operating_, Described(Power(780 + 380 * (index % 5)), "approx"));
        Set(oid, "ShellSideFluid", design_, AttributeValue::Text("HC"));
        Set(oid, "TubeSideFluid", design_,
            AttributeValue::Text(className == "AirCooler" ? "N" : "P"));
        SetVector(oid, "NozzleSizes", design_,
                  {Length(200), Length(200), Length(150), Length(150)});
        if (className == "ShellAndTubeExchanger") {
            Set(oid, "TemaType", design_, AttributeValue::Text(index % 2 ? "BEU" : "BEM"));
            Set(oid, "TubePasses", design_, AttributeValue::Integer(2 + 2 * (index % 2)));
            MakeNozzleSchedule(oid, item.tag, index);
        } else {
            Set(oid, "NumberOfFans", design_, AttributeValue::Integer(2 + index % 2));
            Set(oid, "FanPower", design_, Power(30));
        }
    }
}

// Builds a table object holding one row per nozzle, writes it in the design case and points the
// equipment's NozzleSchedule at it. The table object is not placed in any folder.
void DemoBuilder::MakeNozzleSchedule(Oid equipment, const std::string& tag, int index) {
    Oid table = Item("NozzleSchedule", tag + " Nozzle Schedule", {});
    const char* services[] = {"Inlet", "Outlet", "Vent", "Drain", "Relief", "Level bridle"};
    const double sizes[] = {150, 150, 50, 50, 100, 50};
    const char* ratings[] = {"300#", "300#", "150#", "150#", "300#", "600#"};
    // Yields 4, 5 or 6 rows, never more than the six entries in each array above.
    int rows = 4 + index % 3;
    std::vector<std::vector<AttributeValue>> contents;
    for (int row = 0; row < rows; ++row) {
        contents.push_back({AttributeValue::Text(platform::Format("N%d", row + 1)),
                            Length(sizes[row]), AttributeValue::Text(ratings[row]),
                            AttributeValue::Text(services[row])});
    }
    // Each row is mark, size, rating and service, in that column order.
    store_.Tables().Write(table, design_, contents, author_);
    Set(equipment, "NozzleSchedule", design_, AttributeValue::Reference(table));
}

// Creates 17 instruments per area, 51 in all, in the instrument engineer's name, with tags such as
// FIC-101 up to LT-303.
void DemoBuilder::MakeInstruments() {
    struct Kind {
        const char* prefix;
        const char* className;
        int perArea;
    };
    const Kind kinds[] = {{"FIC", "FlowController", 4},
                          {"PT", "PressureTransmitter", 5},
                          {"TE", "TemperatureElement", 5},
                          {"LT", "LevelTransmitter", 3}};
    for (int area : {100, 200, 300}) {
        for (const Kind& kind : kinds) {
            for (int n = 1; n <= kind.perArea; ++n) {
                // The number restarts for each kind, so FIC-101 and PT-101 share loop L-101.
                int number = area + n;
                std::string tag = platform::Format("%s-%d", kind.prefix, number);
                Oid oid =
                    Item(kind.className, tag, {AreaFolder(area), typeFolders_.at("Instruments")},
                         &instrumentEngineer_);
                equipment_[tag] = oid;
                Set(oid, "LoopNumber", design_,
                    AttributeValue::Text(platform::Format("L-%d", number)));
                Set(oid, "SignalType", design_,
                    AttributeValue::Text(n % 3 == 0 ? "HART" : "4-20 mA"));
                Set(oid, "Manufacturer", design_,
                    AttributeValue::Text(n % 2 ? "Meridian Controls" : "Sensolux"));
                std::string className = kind.className;
                if (className == "FlowController") {
                    Set(oid, "RangeMinimum", design_, Flow(0));
                    Set(oid, "RangeMaximum", design_, Flow(50.0 * n));
                    Set(oid, "SetPoint", operating_, Flow(30.0 * n));
                } else if (className == "PressureTransmitter") {
                    Set(oid, "RangeMinimum", design_, Pressure(0));
                    Set(oid, "RangeMaximum", design_, Pressure(area == 200 ? 7000 : 2500));
                } else if (className == "TemperatureElement") {
                    Set(oid, "ElementType", design_,
                        AttributeValue::Text(n % 2 ? "RTD" : "Type K"));
                    Set(oid, "InsertionLength", design_, Length(n % 2 ? 250 : 400));
                    Set(oid, "RangeMinimum", design_, Temperature(0));
                    Set(oid, "RangeMaximum", design_, Temperature(area == 200 ? 500 : 300));
                } else {
                    Set(oid, "RangeMinimum", design_, Length(0));
                    Set(oid, "RangeMaximum", design_, Length(1500 + 500 * n));
                }
                // operator[] adds an empty list for an area without sheets, and the empty check
                // then avoids a modulo by zero. In area 100, n = 1 picks the second sheet,
                // PID-100-02.
                if (!pidsByArea_[area].empty()) {
                    SetVector(
                        oid, "ShownOn", design_,
                        {AttributeValue::Reference(pidsByArea_[area][static_cast<std::size_t>(n) %
                                                                     pidsByArea_[area].size()])});
                }
            }
        }
    }
}

// Creates one pipe per row, filed in the Lines folder and its area, and six components inside each
// pipe.
void DemoBuilder::MakeLines() {
    struct Line {
        int area;
        const char* fluid;
        int sequence;
        int bore;
        const char* pipingClass;
        const char* from;
        const char* to;
        double designPressure;
        double designTemperature;
    };
    const Line lines[] = {
        {100, "P", 1, 150, "A1", "T-101", "P-101A", 150, 65},
        {100, "P", 2, 100, "A1", "P-101A", "E-101", 2400, 80},
        {100, "P", 3, 100, "A1", "E-101", "V-101", 1900, 220},
        {100, "P", 4, 80, "A1", "V-101", "P-102A", 1050, 120},
        {100, "S", 5, 80, "C1", "E-101", "", 1100, 200},
        {200, "HC", 1, 100, "A2", "P-201A", "E-201", 6200, 90},
        {200, "HC", 2, 150, "A2", "E-201", "V-201", 5200, 420},
        {200, "HC", 3, 150, "A2", "V-201", "E-201", 5200, 420},
        {200, "HC", 4, 150, "A2", "E-202", "V-202", 4800, 200},
        {200, "N", 5, 50, "B1", "", "V-201", 1000, 60},
        {200, "HC", 6, 200, "A2", "V-202", "C-201", 4800, 90},
        {300, "P", 1, 150, "A1", "V-202", "COL-301", 1400, 180},
        {300, "P", 2, 100, "A1", "COL-301", "E-302", 1400, 160},
        {300, "P", 3, 80, "A1", "V-301", "P-301A", 1400, 90},
        {300, "P", 4, 100, "A1", "P-302A", "T-401", 2100, 260},
        {300, "W", 5, 200, "B1", "", "E-302", 700, 45},
    };
    // Runs across every line, so all 96 component tags are distinct.
    int component = 0;
    for (const Line& line : lines) {
        // Gives numbers such as 100-P-001-150-A1.
        std::string number = platform::Format("%d-%s-%03d-%d-%s", line.area, line.fluid,
                                              line.sequence, line.bore, line.pipingClass);
        Oid pipe = Item("Pipe", number, {lines_, AreaFolder(line.area)});
        Set(pipe, "NominalBore", design_, Length(line.bore));
        Set(pipe, "PipingClass", design_, AttributeValue::Text(line.pipingClass));
        Set(pipe, "FluidCode", design_, AttributeValue::Text(line.fluid));
        Set(pipe, "DesignPressure", design_, Pressure(line.designPressure));
        Set(pipe, "DesignTemperature", design_, Temperature(line.designTemperature));
        Set(pipe, "Insulated", design_, AttributeValue::Boolean(line.designTemperature > 150));
        // An empty from or to tag leaves the reference unset rather than calling Equip.
        if (*line.from) {
            Set(pipe, "FromEquipment", design_, AttributeValue::Reference(Equip(line.from)));
        }
        if (*line.to) {
            Set(pipe, "ToEquipment", design_, AttributeValue::Reference(Equip(line.to)));
        }
        // Each line is shown on its area's PFD and on one P&ID sheet chosen by its sequence number
        // modulo the sheet count. Here at() throws if MakeDiagrams has not filled the area.
        std::vector<AttributeValue> shownOn = {AttributeValue::Reference(pfdByArea_.at(line.area))};
        const auto& pids = pidsByArea_.at(line.area);
        shownOn.push_back(
            AttributeValue::Reference(pids[static_cast<std::size_t>(line.sequence) % pids.size()]));
        SetVector(pipe, "ShownOn", design_, shownOn);

        // Flange, valve, spool, reducer, spool, flange: the bore steps down at the reducer.
        const std::string material = std::string(line.pipingClass) == "A2" ? "SS316" : "CS";
        // Carried along the component sequence, so the spool and flange after the reducer take the
        // reduced bore.
        int bore = line.bore;
        const char* sequence[] = {"Flange",  "GateValve", "PipeSpool",
                                  "Reducer", "PipeSpool", "Flange"};
        for (const char* className : sequence) {
            ++component;
            std::string kind = className;
            // Flanges, valves and reducers get numbered tags. Spools are named after their line,
            // as in 100-P-001-150-A1-SP3.
            std::string tag = kind == "Flange"      ? platform::Format("FL-%04d", component)
                              : kind == "GateValve" ? platform::Format("GV-%04d", component)
                              : kind == "Reducer"
                                  ? platform::Format("RD-%04d", component)
                                  : platform::Format("%s-SP%d", number.c_str(), component);
            // The pipe's Oid serves as the folder that holds its components.
            Oid part = Item(className, tag, {pipe});
            Set(part, "NominalBore", design_, Length(bore));
            Set(part, "MaterialCode", design_, AttributeValue::Text(material));
            Set(part, "FluidCode", design_, AttributeValue::Text(line.fluid));
            if (kind == "Reducer") {
                // 200 becomes 150, 150 becomes 100, 100 becomes 70 and 80 becomes 50. A bore of 50
                // or less stays unchanged.
                int outlet = bore > 50 ? bore - (bore >= 150 ? 50 : 30) : bore;
                Set(part, "OutletBore", design_, Length(outlet));
                bore = outlet;
            } else if (kind == "GateValve") {
                Set(part, "Rating", design_,
                    AttributeValue::Text(line.designPressure > 4000 ? "900#" : "300#"));
            } else if (kind == "Flange") {
                Set(part, "FlangeType", design_, AttributeValue::Text("Weld Neck"));
                Set(part, "Rating", design_,
                    AttributeValue::Text(line.designPressure > 4000 ? "900#" : "300#"));
            } else {
                Set(part, "SpoolLength", design_, Length(1500 + 250 * (component % 7)));
            }
        }
    }
}

// Makes one datasheet for each recorded item that is neither an instrument nor a motor, and queues
// its review state.
void DemoBuilder::MakeDatasheets() {
    const char* states[] = {"Current", "Submitted", "Checked", "Issued"};
    int index = 0;
    // Walks equipment_ in tag order, so index and state follow sorted tags rather than the
    // equipment table. V-302 and P-102C are recorded only later, so they get no datasheet.
    for (const auto& [tag, oid] : equipment_) {
        std::string className = store_.Objects().ClassName(oid);
        bool major = !store_.Classes().IsDerived(className, "Instrument") &&
                     !store_.Classes().IsDerived(className, "Motor");
        if (!major) {
            continue;
        }
        // The index counts only sheets made. States cycle 0 to 3, with revisions A to D as in
        // MakeDiagrams.
        int state = index % 4;
        Oid sheet = Item("Datasheet", "DS-" + tag, {documents_});
        store_.Folders().Add(statusFolders_.at(state == 3 ? "Issued Documents" : states[state]),
                             sheet);
        Set(sheet, "DocumentNumber", design_,
            AttributeValue::Text(platform::Format("NF-DS-%04d", 100 + index)));
        Set(sheet, "Status", design_, AttributeValue::Text("Current"));
        Set(sheet, "DatasheetTemplate", design_,
            AttributeValue::Text(store_.Classes().Get(className).displayName + " Datasheet"));
        SetVector(sheet, "Describes", design_, {AttributeValue::Reference(oid)});
        Set(sheet, "Revision", design_,
            AttributeValue::Text(std::string(1, static_cast<char>('A' + state))));
        // Only submitted and checked sheets carry an issue reason attribute.
        if (state > 0 && state < 3) {
            Set(sheet, "IssueReason", design_, AttributeValue::Text("Issued for review"));
        }
        // Every eighth sheet, starting with the fourth, is queued with revision 1. All others are
        // queued with 0.
        reviews_.push_back({sheet, state, index % 8 == 3 ? "1" : "0", "Issued for purchase"});
        ++index;
    }
}

void DemoBuilder::MakeFilesAndOthers() {
    struct FileRow {
        const char* name;
        const char* content;
    };
    const FileRow rows[] = {
        {"Process Design Basis.pdf", "%PDF-1.4 Northfield process design basis, rev 2"},
        {"Heat and Material Balance.xlsx", "PK Northfield heat and material balance case set"},
        {"Line List.xlsx", "PK Northfield line list export"},
        {"Plot Plan.dwg", "AC1027 Northfield plot plan"},
    };
    for (const FileRow& row : rows) {
        Oid file = Item("File", row.name, {files_});
        std::string content = row.content;
        Set(file, "FileName", design_, AttributeValue::Text(row.name));
        // The size is the byte length of the stored content, so the two always agree.
        Set(file, "FileSize", design_, AttributeValue::Integer(static_cast<int>(content.size())));
        store_.Files().Store(file, row.name, content);
    }

    // The globals object sits directly in the root folder.
    Oid globals = Item("GlobalsClass", "Project Globals", {root_});
    Set(globals, "ProjectName", design_, AttributeValue::Text("Northfield Gas Processing"));
    Set(globals, "ProjectNumber", design_, AttributeValue::Text("NF-2024-017"));
    Set(globals, "Client", design_, AttributeValue::Text("Northfield Energy"));
    Set(globals, "PlantLocation", design_, AttributeValue::Text("Northfield"));

    Oid bridge = Item("Bridge", "Instrumentation Bridge", {released_});
    Set(bridge, "LinkedWorkspace", design_, AttributeValue::Text("Northfield Instrumentation"));
    Set(bridge, "Discipline", design_, AttributeValue::Text("Instrumentation"));

    // Plant breakdown: templates for each level, and the site built from them.
    Oid config = Folder(root_, "Plant Breakdown Templates", "PbsV2TemplateConfig");
    // The standard breakdown holds one template item per level, each naming its container through
    // ConfigTemplateName.
    Oid container = Folder(config, "Standard Breakdown", "PbsV2TemplateContainer");
    for (const char* level : {"Site", "Plant", "Area", "Unit"}) {
        Oid item = Item("PbsV2TemplateItem", std::string(level) + " Template", {container});
        Set(item, "Level", design_, AttributeValue::Text(level));
        Set(item, "ConfigTemplateName", design_, AttributeValue::Text("Standard Breakdown"));
    }
    // The site tree is built with Folder so that each level is also a container. Each level's name
    // is written to PbsLevel.
    Oid site = Folder(root_, "Northfield Site", "PbsV2Container");
    Set(site, "PbsLevel", design_, AttributeValue::Text("Site"));
    Oid plant = Folder(site, "Gas Plant", "PbsV2Container");
    Set(plant, "PbsLevel", design_, AttributeValue::Text("Plant"));
    for (int area : {100, 200, 300}) {
        Oid areaContainer = Folder(plant, platform::Format("Area %d", area), "PbsV2Container");
        Set(areaContainer, "PbsLevel", design_, AttributeValue::Text("Area"));
    }
}

// Adds the restricted case, governing cases, claims, a lock, sharing, scope limits and two more
// items. It runs after MakeDatasheets, so the items added here get no datasheets.
void DemoBuilder::MakeOwnershipStates() {
    // The restricted case: only the reactor loop is studied for an upset.
    std::vector<Oid> upsetObjects = {Equip("V-201"), Equip("E-201"), Equip("C-201")};
    // Values in this case are written only for the three objects it is restricted to.
    CaseId upset = store_.Cases().CreateRestricted("Upset", upsetObjects);
    Set(Equip("V-201"), "OperatingPressure", upset, Described(Pressure(5150), "", "max"));
    Set(Equip("V-201"), "OperatingTemperature", upset, Temperature(405));
    Set(Equip("E-201"), "OperatingPressure", upset, Pressure(5000));
    Set(Equip("E-201"), "Duty", upset, AttributeValue::Substituted("TBD", "kW"));
    Set(Equip("C-201"), "DischargePressure", upset, Pressure(5400));
    // V-201 is governed by the upset case. P-101A and COL-301 are governed by Operating.
    store_.Cases().SetGoverningCase(Equip("V-201"), upset);
    store_.Cases().SetGoverningCase(Equip("P-101A"), operating_);
    store_.Cases().SetGoverningCase(Equip("COL-301"), operating_);

    ObjectStore& objects = store_.Objects();
    Oid claimed = statusFolders_.at("Claimed Items");
    Oid shared = statusFolders_.at("Shared Items");
    // FIC-201 and PT-203 are instruments, so Equip finds them only because MakeInstruments ran
    // first.
    for (const char* tag : {"V-201", "E-201", "FIC-201", "PT-203"}) {
        objects.Claim(Equip(tag), colleague_.user);
        store_.Folders().Add(claimed, Equip(tag));
    }
    for (const char* tag : {"P-301A", "E-301"}) {
        objects.Claim(Equip(tag), author_.user);
        store_.Folders().Add(claimed, Equip(tag));
    }
    // E-301 is claimed by the seeding author but locked by the colleague, so the demo holds one
    // item in both states at once.
    objects.Lock(Equip("E-301"), colleague_.user);
    // Motors, anything derived from Tank, and C-501 are marked shared and filed in Shared Items.
    for (const auto& [tag, oid] : equipment_) {
        std::string className = objects.ClassName(oid);
        if (store_.Classes().IsDerived(className, "Motor") ||
            store_.Classes().IsDerived(className, "Tank") || tag == "C-501") {
            objects.SetShared(oid, true);
            store_.Folders().Add(shared, oid);
        }
    }
    // The instrumentation engineer's loops in area 300 are outside this workspace's scope.
    for (const auto& [tag, oid] : equipment_) {
        // Instrument numbers in areas 100 and 200 never start with 3, so only area 300 instruments
        // match. Equipment tags such as P-301A also contain "-3" but fail the class test.
        if (tag.find("-3") != std::string::npos &&
            store_.Classes().IsDerived(objects.ClassName(oid), "Instrument")) {
            objects.SetInScope(oid, false);
        }
    }
    // A colleague's own item, which only they may take out of a folder.
    Oid sample = Item("Drum", "V-302", {AreaFolder(300), typeFolders_.at("Vessels")}, &colleague_);
    // Recorded so that later steps, such as MakeReferenceData, can find it by tag.
    equipment_["V-302"] = sample;
    Set(sample, "Service", design_, AttributeValue::Text("Sample Recovery Drum"));
    Set(sample, "DesignPressure", design_, Pressure(700));
    // P-102C is a clone of P-102A, made to study a larger impeller.
    Oid clone = store_.Objects().Create(
        NewObject{"CentrifugalPump", "P-102C", false, true, Equip("P-102A")}, author_);
    // Created directly through the object store rather than through Item, so it is filed by hand
    // in its area and in Pumps.
    store_.Folders().Add(AreaFolder(100), clone);
    store_.Folders().Add(typeFolders_.at("Pumps"), clone);
    equipment_["P-102C"] = clone;
    Set(clone, "Service", design_, AttributeValue::Text("Feed Booster Pump (clone for study)"));
    Set(clone, "DesignPressure", design_, Pressure(3100));
    Set(clone, "Material", design_, AttributeValue::Text("CS"));
}

// Each filter is given as name, display text, class, and criteria of attribute, case, operator,
// value and unit. An empty case name leaves the case unnamed.
void DemoBuilder::MakeSavedFilters() {
    SavedFilterStore& filters = store_.SavedFilters();
    filters.Create({"All Pumps", "All Pumps", "Pump", {}});
    filters.Create({"High Pressure Equipment",
                    "High Pressure Equipment (above 40 bar g)",
                    "ProcessPlantEquipment",
                    {{"DesignPressure", "Design", SavedFilterOperator::Greater, "4000", "kPag"}}});
    filters.Create({"Stainless Equipment",
                    "Stainless Equipment",
                    "ProcessPlantEquipment",
                    {{"Material", "", SavedFilterOperator::Equals, "SS316", ""}}});
    filters.Create({"Unclaimed Instruments",
                    "Unclaimed Instruments",
                    "Instrument",
                    {{"ClaimedBy", "", SavedFilterOperator::IsNotSet, "", ""}}});
    filters.Create({"Datasheets Awaiting Issue",
                    "Datasheets Awaiting Issue",
                    "Datasheet",
                    {{"Status", "", SavedFilterOperator::NotEquals, "Issued", ""}}});
    filters.Create(
        {"Hot Pumps",
         "Pumps Operating above 150 degC",
         "Pump",
         {{"OperatingTemperature", "Operating", SavedFilterOperator::Greater, "150", "degC"}}});
}

// Runs every document through the review cycle up to its state, once all the objects it
// shows exist: submitted, checked and issued versions are real snapshots of the content.
void DemoBuilder::MakeDocumentVersions() {
    // Runs after every object and attribute exists, including claims and scope, so the snapshots
    // hold the finished content.
    DocumentReview review(store_, author_);
    for (const ReviewState& document : reviews_) {
        // The steps are cumulative. State 3 is submitted, checked and then issued, and state 0 is
        // left as it is.
        if (document.state >= 1) {
            review.Submit(document.document);
        }
        if (document.state >= 2) {
            review.Check(document.document);
        }
        if (document.state == 3) {
            review.Issue(document.document, document.revision, document.reason);
        }
    }
}

// The pumps' differential heads, from which the "Pump hydraulic power" method works (the
// vessels' volume method needs only their dimensions). The clone under study has none yet.
void DemoBuilder::MakeMethodInputs() {
    int index = 0;
    for (const auto& [tag, oid] : equipment_) {
        ObjectRecord pump = store_.Objects().Get(oid);
        // Skips any record whose cloneOf is set, which is how P-102C is left without a head.
        if (!store_.Classes().IsDerived(pump.className, "Pump") || pump.cloneOf != 0) {
            continue;
        }
        // The index advances for every pump taken, reciprocating ones included. In tag order
        // P-101A gets 45 m, P-101B 57.5 m and P-102A 70 m.
        double metres = pump.className == "ReciprocatingPump" ? 180.0 : 45.0 + 12.5 * (index % 5);
        Set(oid, "DifferentialHead", design_, AttributeValue::Real(metres, "m"));
        ++index;
    }
}

// Kept last, so that the streams' folder ends the top folders and the reference data
// finds every piece of equipment.
void DemoBuilder::MakeReferenceData() {
    // The Process Streams folder is created here and handed to the reference-data builder together
    // with the full equipment_ map.
    DemoReferenceData(store_, author_, equipment_).Build(Folder(root_, "Process Streams"));
}

// The order matters. Cases come before any value, folders before any item, and diagrams before
// instruments and lines. Equipment comes before lines, datasheets before ownership, and document
// versions after all content.
void DemoBuilder::Build() {
    MakeCases();
    MakeFolders();
    MakeDiagrams();
    MakeEquipment();
    MakeInstruments();
    MakeLines();
    MakeDatasheets();
    MakeFilesAndOthers();
    MakeOwnershipStates();
    MakeSavedFilters();
    MakeDocumentVersions();
    MakeMethodInputs();
    MakeReferenceData();
}

} // namespace

// The demo clock makes every time stamp written during seeding repeatable.
void SeedDemoPlant(WorkspaceStore& store, const ChangeAuthor& author) {
    // Kept so the caller's clock is restored on both the normal and the exception path.
    Clock previous = store.GetClock();
    store.SetClock(DemoClock());
    // All seeding runs in one transaction and is committed only if Build finishes.
    try {
        Transaction transaction(store.GetDatabase());
        DemoBuilder(store, author).Build();
        transaction.Commit();
    } catch (...) {
        // The transaction leaves scope without Commit before this runs. The exception is rethrown
        // after the clock is restored.
        store.SetClock(previous);
        throw;
    }
    store.SetClock(previous);
}

// Captures the author by value, so the seeder stays usable after the caller's author is gone.
WorkspaceCatalog::Seeder DemoPlantSeeder(ChangeAuthor author) {
    return [author](WorkspaceStore& store) { SeedDemoPlant(store, author); };
}

} // namespace workspace_server
