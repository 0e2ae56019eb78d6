/*
 * Fills a new workspace with its standard reference data: unit dimensions, units and unit sets,
 * then enumerations, then classes with their attributes and views, then the global case "Design",
 * all in one transaction. Attribute definitions are built from small helpers. Attribute sets the
 * name, a spaced display name and the data type, and the other helpers take a spec by value, set
 * one more field and return it, so they nest, as in Association(Vector(Reference(...))). Every
 * class in kClasses is defined before any attribute is attached, and views are defined last.
 */
#include "workspace_server/model/standard_model.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/storage/transaction.h"

#include <string>
#include <vector>

namespace workspace_server {

namespace {

// "DesignPressure" reads "Design Pressure".
std::string Spaced(const std::string& name) {
    // Puts a space before each ASCII capital that directly follows an ASCII lowercase letter, so
    // runs of capitals and digits stay joined. "TemaType" becomes "Tema Type". "PbsV2Container"
    // becomes "Pbs V2Container", because the C follows '2', which is not a lowercase letter.
    std::string text;
    for (std::size_t i = 0; i < name.size(); ++i) {
        bool upper = name[i] >= 'A' && name[i] <= 'Z';
        bool lowerBefore = i > 0 && name[i - 1] >= 'a' && name[i - 1] <= 'z';
        if (upper && lowerBefore) {
            text += ' ';
        }
        text += name[i];
    }
    return text;
}

AttributeSpec Attribute(std::string name, DataType type) {
    AttributeSpec spec;
    // This must run before the next line moves name into spec.name, or Spaced would read a
    // moved-from string.
    spec.displayName = Spaced(name);
    spec.name = std::move(name);
    spec.type = type;
    return spec;
}

// Text, Integer, Boolean, Date and Bytes differ only in the DataType they pass to Attribute.
AttributeSpec Text(std::string name) {
    return Attribute(std::move(name), DataType::String);
}

AttributeSpec Integer(std::string name) {
    return Attribute(std::move(name), DataType::Integer);
}

// The dimension must be one of the dimension names defined in InstallUnits, such as "Pressure" or
// "Length".
AttributeSpec Real(std::string name, std::string dimension) {
    AttributeSpec spec = Attribute(std::move(name), DataType::Real);
    spec.dimension = std::move(dimension);
    return spec;
}

AttributeSpec Boolean(std::string name) {
    return Attribute(std::move(name), DataType::Boolean);
}

AttributeSpec Date(std::string name) {
    return Attribute(std::move(name), DataType::Date);
}

// The enumeration is the name of a list defined in InstallEnumerations, such as "DocumentStatus",
// not a list of values.
AttributeSpec Choice(std::string name, std::string enumeration) {
    AttributeSpec spec = Attribute(std::move(name), DataType::Enum);
    spec.enumeration = std::move(enumeration);
    return spec;
}

// A reference is stored with DataType::Object, and targetClass names the class from kClasses that
// it points to.
AttributeSpec Reference(std::string name, std::string targetClass) {
    AttributeSpec spec = Attribute(std::move(name), DataType::Object);
    spec.targetClass = std::move(targetClass);
    return spec;
}

AttributeSpec Bytes(std::string name) {
    return Attribute(std::move(name), DataType::Binary);
}

// Marks the attribute as holding a sequence of values of its type, e.g.
// Vector(Bytes("SubmittedPages")) for several pages.
AttributeSpec Vector(AttributeSpec spec) {
    spec.isVector = true;
    return spec;
}

// A column is always a vector. TableStore::Columns keeps only attributes that are vectors with a
// position, and orders them by this position.
AttributeSpec Column(AttributeSpec spec, int position) {
    spec.isVector = true;
    spec.columnPosition = position;
    return spec;
}

// A reference to an object of a table class, such as "NozzleSchedule" or "ComponentFlowTable",
// with isTable set on top of the ordinary reference fields.
AttributeSpec TableOf(std::string name, std::string tableClass) {
    AttributeSpec spec = Reference(std::move(name), std::move(tableClass));
    spec.isTable = true;
    return spec;
}

AttributeSpec Association(AttributeSpec spec) {
    spec.isAssociation = true;
    return spec;
}

AttributeSpec Deprecated(AttributeSpec spec) {
    spec.isDeprecated = true;
    return spec;
}

AttributeSpec System(AttributeSpec spec) {
    spec.isSystem = true;
    return spec;
}

// Replaces the name Spaced derived. "DisplayName" would otherwise show as "Display Name", and
// "OldTagNumber" as "Old Tag Number".
AttributeSpec Named(AttributeSpec spec, std::string displayName) {
    spec.displayName = std::move(displayName);
    return spec;
}

// Units are defined after their dimensions and the unit sets after both, because each later call
// names entries made by the earlier ones. Each Unit row gives a name, a display text, a dimension,
// a factor and an offset against that dimension's base unit.
void InstallUnits(UnitCatalog& units) {
    struct DimensionRow {
        const char* name;
        const char* baseUnit;
    };
    // Each of the nine dimensions names a base unit, and that unit appears in the list below with
    // factor 1 and offset 0.
    for (const DimensionRow& row :
         {DimensionRow{"Pressure", "kPag"}, DimensionRow{"Temperature", "K"},
          DimensionRow{"Flow", "m3/h"}, DimensionRow{"Density", "kg/m3"},
          DimensionRow{"Power", "kW"}, DimensionRow{"Length", "mm"}, DimensionRow{"Mass", "kg"},
          DimensionRow{"Volume", "m3"}, DimensionRow{"MassFlow", "kg/h"}}) {
        units.DefineDimension(row.name, row.baseUnit);
    }
    // Gauge pressures share the atmosphere as their zero, so they convert by factor alone.
    const std::vector<Unit> all = {
        {"kPag", "kPa g", "Pressure", 1, 0},
        {"barg", "barg", "Pressure", 100, 0},
        {"psig", "psig", "Pressure", 6.894757293168361, 0},
        {"degC", "°C", "Temperature", 1, 273.15},
        {"degF", "°F", "Temperature", 5.0 / 9.0, 459.67 * 5.0 / 9.0},
        {"K", "K", "Temperature", 1, 0},
        {"m3/h", "m3/h", "Flow", 1, 0},
        {"USgpm", "USgpm", "Flow", 0.003785411784 * 60, 0},
        {"kg/m3", "kg/m3", "Density", 1, 0},
        {"lb/ft3", "lb/ft3", "Density", 0.45359237 / 0.028316846592, 0},
        {"kW", "kW", "Power", 1, 0},
        {"hp", "hp", "Power", 0.74569987158227022, 0},
        {"mm", "mm", "Length", 1, 0},
        {"in", "in", "Length", 25.4, 0},
        {"m", "m", "Length", 1000, 0},
        {"ft", "ft", "Length", 304.8, 0},
        {"kg", "kg", "Mass", 1, 0},
        {"lb", "lb", "Mass", 0.45359237, 0},
        {"m3", "m3", "Volume", 1, 0},
        {"USgal", "US gal", "Volume", 0.003785411784, 0},
        {"kg/h", "kg/h", "MassFlow", 1, 0},
        {"lb/h", "lb/h", "MassFlow", 0.45359237, 0},
    };
    // The factors and offsets fit base = value × factor + offset. For example, 212 degF gives 212
    // × 5/9 + 459.67 × 5/9 = 373.15 K, 25 degC gives 25 + 273.15 = 298.15 K, and 2 barg gives 200
    // kPag.
    for (const Unit& unit : all) {
        units.DefineUnit(unit);
    }
    // "SI" shows temperature in degC rather than the base unit K. Each set assigns one unit to
    // each of the nine dimensions.
    units.DefineUnitSet("SI", {{"Pressure", "kPag"},
                               {"Temperature", "degC"},
                               {"Flow", "m3/h"},
                               {"Density", "kg/m3"},
                               {"Power", "kW"},
                               {"Length", "mm"},
                               {"Mass", "kg"},
                               {"Volume", "m3"},
                               {"MassFlow", "kg/h"}});
    // The customary-unit set maps the same nine dimensions; each unit it picks is defined in the
    // list above.
    units.DefineUnitSet("US", {{"Pressure", "psig"},
                               {"Temperature", "degF"},
                               {"Flow", "USgpm"},
                               {"Density", "lb/ft3"},
                               {"Power", "hp"},
                               {"Length", "in"},
                               {"Mass", "lb"},
                               {"Volume", "USgal"},
                               {"MassFlow", "lb/h"}});
}

// These names are what the second argument of Choice refers to. One list can serve attributes of
// different names, e.g. "Material" backs both Material and MaterialCode.
void InstallEnumerations(EnumerationStore& enumerations) {
    enumerations.Define("Material", {"CS", "SS304", "SS316", "Duplex", "Inconel"}, true);
    enumerations.Define("FluidCode", {"P", "W", "S", "N", "HC"}, false);
    enumerations.Define("DocumentStatus", {"Current", "Submitted", "Checked", "Issued"}, true);
    enumerations.Define("IssueReason",
                        {"Issued for review", "Issued for design", "Issued for purchase",
                         "Issued for construction"},
                        false);
    enumerations.Define("Orientation", {"Vertical", "Horizontal"}, true);
    enumerations.Define("PressureRating", {"150#", "300#", "600#", "900#", "1500#"}, true);
    enumerations.Define("FlangeType", {"Weld Neck", "Slip On", "Blind", "Lap Joint"}, true);
    enumerations.Define("PipingClass", {"A1", "A2", "B1", "C1"}, false);
    enumerations.Define("PbsLevel", {"Site", "Plant", "Area", "Unit"}, true);
    // The chemical components of process streams and the names datasheets show them by;
    // users add their own to both.
    enumerations.Define("eUOComponentNames",
                        {"Methane", "Ethane", "Propane", "n-Butane", "Water", "Hydrogen Sulfide",
                         "Carbon Dioxide", "Nitrogen"},
                        false);
    // Component flows in a ComponentFlowTable are chosen from eUOComponentNames, not from this
    // list.
    enumerations.Define("eDisplayComponentNames", {"C1", "C2", "C3+", "H2O", "Acid Gas"}, false);
}

// One class of the hierarchy. The root "Object" has an empty parent; an abstract class is only a
// base for the classes below it.
struct ClassRow {
    const char* name;
    const char* displayName;
    const char* parent;
    bool isAbstract;
};

// Parents come before their children.
constexpr ClassRow kClasses[] = {
    {"Object", "Object", "", true},
    {"FolderBase", "Folder Base", "Object", true},
    {"Folder", "Folder", "FolderBase", false},
    {"DocumentFolder", "Document Folder", "FolderBase", false},
    {"RetrievableFolder", "Retrievable Folder", "FolderBase", false},
    {"PbsV2TemplateContainer", "Plant Breakdown Template Container", "FolderBase", false},
    {"PbsV2TemplateConfig", "Plant Breakdown Template Configuration", "FolderBase", false},
    {"PbsV2Container", "Plant Breakdown Container", "FolderBase", false},
    {"FolderItem", "Folder Item", "Object", true},
    {"Document", "Document", "FolderItem", true},
    {"Datasheet", "Datasheet", "Document", false},
    {"Diagram", "Diagram", "Document", false},
    {"PFD", "Process Flow Diagram", "Diagram", false},
    {"PPID", "P&ID", "Diagram", false},
    {"DrawingTemplate", "Drawing Template", "FolderItem", false},
    {"File", "File", "FolderItem", false},
    {"Bridge", "Bridge", "FolderItem", false},
    {"GlobalsClass", "Project Globals", "FolderItem", false},
    {"PbsV2TemplateItem", "Plant Breakdown Template Item", "FolderItem", false},
    {"ReleasableItem", "Releasable Item", "FolderItem", true},
    {"ProcessPlantEquipment", "Process Plant Equipment", "ReleasableItem", true},
    {"Pump", "Pump", "ProcessPlantEquipment", false},
    {"CentrifugalPump", "Centrifugal Pump", "Pump", false},
    {"ReciprocatingPump", "Reciprocating Pump", "Pump", false},
    {"Vessel", "Vessel", "ProcessPlantEquipment", false},
    {"Tank", "Tank", "Vessel", false},
    {"Drum", "Drum", "Vessel", false},
    {"Column", "Column", "Vessel", false},
    {"HeatExchanger", "Heat Exchanger", "ProcessPlantEquipment", false},
    {"ShellAndTubeExchanger", "Shell and Tube Exchanger", "HeatExchanger", false},
    {"AirCooler", "Air Cooler", "HeatExchanger", false},
    {"Compressor", "Compressor", "ProcessPlantEquipment", false},
    {"Motor", "Electric Motor", "ProcessPlantEquipment", false},
    {"Instrument", "Instrument", "ProcessPlantEquipment", false},
    {"FlowController", "Flow Controller", "Instrument", false},
    {"PressureTransmitter", "Pressure Transmitter", "Instrument", false},
    {"TemperatureElement", "Temperature Element", "Instrument", false},
    {"LevelTransmitter", "Level Transmitter", "Instrument", false},
    {"Pipe", "Pipe", "ReleasableItem", false},
    {"PipeComponent", "Pipe Component", "FolderItem", true},
    {"PipeSpool", "Pipe Spool", "PipeComponent", false},
    {"GateValve", "Gate Valve", "PipeComponent", false},
    {"Reducer", "Reducer", "PipeComponent", false},
    {"Flange", "Flange", "PipeComponent", false},
    {"ProcessStream", "Process Stream", "FolderItem", false},
    {"Table", "Table", "Object", false},
    {"NozzleSchedule", "Nozzle Schedule", "Table", false},
    {"ComponentFlowTable", "Component Flows", "Table", false},
};

// The attribute definitions attached to one class named in kClasses.
struct AttributeRow {
    const char* className;
    std::vector<AttributeSpec> attributes;
};

// Built by a function, not a constexpr array like kClasses, since AttributeSpec holds strings and
// the rows hold a std::vector. The same attribute name can recur on unrelated classes, e.g.
// FlowRate and DrivenBy on both Pump and Compressor, and RangeMinimum with a different dimension
// on each instrument class. Column positions per table start at 0: NozzleSchedule has Mark 0, Size
// 1, Rating 2, Service 3.
std::vector<AttributeRow> Attributes() {
    return {
        {"Object",
         {Named(Text("DisplayName"), "Name"), Text("Description"),
          System(Named(Text("ExternalId"), "External Identifier"))}},
        {"Document",
         {Text("DocumentNumber"), Choice("Status", "DocumentStatus"), Text("MetaData"),
          Text("Revision"), Choice("IssueReason", "IssueReason"), Date("IssueDate"),
          Association(Vector(Reference("Describes", "FolderItem")))}},
        {"Datasheet",
         {Text("DatasheetTemplate"), Vector(Bytes("SubmittedPages")), Vector(Bytes("CheckedPages")),
          Vector(Bytes("IssuedPages"))}},
        {"Diagram",
         {Integer("SheetNumber"), Reference("Template", "DrawingTemplate"),
          Bytes("SubmittedSchematic"), Bytes("CheckedSchematic"), Bytes("IssuedSchematic")}},
        {"DrawingTemplate", {Text("TemplateFile"), Text("SheetSize")}},
        {"File",
         {Text("FileName"), System(Integer("FileSize")), System(Text("CheckedOutBy")),
          Bytes("Content")}},
        {"Bridge", {Text("LinkedWorkspace"), Text("Discipline")}},
        {"GlobalsClass",
         {Text("ProjectName"), Text("ProjectNumber"), Text("Client"), Text("PlantLocation")}},
        {"PbsV2TemplateItem", {Choice("Level", "PbsLevel"), Text("ConfigTemplateName")}},
        {"PbsV2Container", {Choice("PbsLevel", "PbsLevel")}},
        {"ReleasableItem",
         {System(Boolean("Released")), System(Date("ReleasedOn")),
          System(Text("ReleasedRevision"))}},
        {"ProcessPlantEquipment",
         {Text("Service"), Real("DesignPressure", "Pressure"),
          Real("DesignTemperature", "Temperature"), Real("OperatingPressure", "Pressure"),
          Real("OperatingTemperature", "Temperature"), Choice("Material", "Material"),
          Text("Manufacturer"), Text("ModelNumber"), Date("PurchaseDate"), Boolean("Insulated"),
          Real("Weight", "Mass"), Vector(Real("NozzleSizes", "Length")),
          TableOf("NozzleSchedule", "NozzleSchedule"),
          Association(Vector(Reference("ShownOn", "Diagram"))),
          Deprecated(Named(Text("OldTagNumber"), "Old Tag Number"))}},
        {"Pump",
         {Real("FlowRate", "Flow"), Real("Density", "Density"), Real("Power", "Power"),
          Integer("NumberOfStages"), Reference("DrivenBy", "Motor"),
          Real("DifferentialHead", "Length"), Real("HydraulicPower", "Power")}},
        {"ReciprocatingPump", {Real("StrokeLength", "Length"), Integer("StrokesPerMinute")}},
        {"Vessel",
         {Real("Diameter", "Length"), Real("TangentLength", "Length"),
          Choice("Orientation", "Orientation"), Real("Volume", "Volume")}},
        {"Tank", {Boolean("FloatingRoof")}},
        {"Column",
         {Integer("NumberOfTrays"), Vector(Real("TrayTemperatures", "Temperature")),
          Vector(Choice("SideDrawFluids", "FluidCode"))}},
        {"HeatExchanger",
         {Real("Duty", "Power"), Choice("ShellSideFluid", "FluidCode"),
          Choice("TubeSideFluid", "FluidCode")}},
        {"ShellAndTubeExchanger", {Text("TemaType"), Integer("TubePasses")}},
        {"AirCooler", {Integer("NumberOfFans"), Real("FanPower", "Power")}},
        {"Compressor",
         {Real("FlowRate", "Flow"), Real("Power", "Power"), Real("SuctionPressure", "Pressure"),
          Real("DischargePressure", "Pressure"), Reference("DrivenBy", "Motor")}},
        {"Motor", {Real("Power", "Power"), Integer("RatedVoltage"), Integer("Speed")}},
        {"Instrument", {Text("LoopNumber"), Text("SignalType")}},
        {"FlowController",
         {Real("SetPoint", "Flow"), Real("RangeMinimum", "Flow"), Real("RangeMaximum", "Flow")}},
        {"PressureTransmitter",
         {Real("RangeMinimum", "Pressure"), Real("RangeMaximum", "Pressure")}},
        {"TemperatureElement",
         {Text("ElementType"), Real("InsertionLength", "Length"),
          Real("RangeMinimum", "Temperature"), Real("RangeMaximum", "Temperature")}},
        {"LevelTransmitter", {Real("RangeMinimum", "Length"), Real("RangeMaximum", "Length")}},
        {"Pipe",
         {Real("NominalBore", "Length"), Choice("PipingClass", "PipingClass"),
          Choice("FluidCode", "FluidCode"), Real("DesignPressure", "Pressure"),
          Real("DesignTemperature", "Temperature"), Boolean("Insulated"),
          Reference("FromEquipment", "ProcessPlantEquipment"),
          Reference("ToEquipment", "ProcessPlantEquipment"),
          Association(Vector(Reference("ShownOn", "Diagram")))}},
        {"PipeComponent",
         {Real("NominalBore", "Length"), Choice("MaterialCode", "Material"),
          Choice("FluidCode", "FluidCode")}},
        {"PipeSpool", {Real("SpoolLength", "Length")}},
        {"GateValve", {Choice("Rating", "PressureRating")}},
        {"Reducer", {Real("OutletBore", "Length")}},
        {"Flange", {Choice("FlangeType", "FlangeType"), Choice("Rating", "PressureRating")}},
        {"NozzleSchedule",
         {Column(Text("Mark"), 0), Column(Real("Size", "Length"), 1),
          Column(Choice("Rating", "PressureRating"), 2), Column(Text("Service"), 3)}},
        {"ProcessStream",
         {Choice("FluidCode", "FluidCode"), Real("Pressure", "Pressure"),
          Real("Temperature", "Temperature"), Real("TotalMassFlow", "MassFlow"),
          Reference("FromEquipment", "ProcessPlantEquipment"),
          Reference("ToEquipment", "ProcessPlantEquipment"),
          TableOf("ComponentFlows", "ComponentFlowTable")}},
        {"ComponentFlowTable",
         {Column(Choice("Component", "eUOComponentNames"), 0),
          Column(Real("MassFlow", "MassFlow"), 1)}},
    };
}

// Walks kClasses top to bottom, so each parent is defined before its children, then attaches every
// AttributeRow in order, then adds the views.
void InstallClasses(ClassModel& classes) {
    for (const ClassRow& row : kClasses) {
        classes.DefineClass(row.name, row.displayName, row.parent, row.isAbstract);
    }
    for (const AttributeRow& row : Attributes()) {
        for (const AttributeSpec& spec : row.attributes) {
            classes.DefineAttribute(row.className, spec);
        }
    }
    // A view is a named list of attribute names for a class. The lists draw on ancestors too: this
    // one mixes DisplayName from Object with Service and the pressures from ProcessPlantEquipment.
    classes.DefineView("ProcessPlantEquipment", "Process",
                       {"DisplayName", "Service", "DesignPressure", "DesignTemperature",
                        "OperatingPressure", "OperatingTemperature"});
    classes.DefineView("ProcessPlantEquipment", "Mechanical",
                       {"DisplayName", "Material", "Manufacturer", "ModelNumber", "PurchaseDate",
                        "Insulated", "Weight", "NozzleSizes", "NozzleSchedule"});
    // Pump Summary combines Pump's own FlowRate, Density, Power and DrivenBy with inherited
    // fields, and, like Line List, passes a trailing true that the other views leave out.
    classes.DefineView("Pump", "Pump Summary",
                       {"DisplayName", "Service", "FlowRate", "Density", "Power", "DesignPressure",
                        "DesignTemperature", "Material", "DrivenBy"},
                       true);
    classes.DefineView("Pipe", "Line List",
                       {"DisplayName", "NominalBore", "PipingClass", "FluidCode", "DesignPressure",
                        "DesignTemperature", "FromEquipment", "ToEquipment"},
                       true);
    classes.DefineView(
        "Document", "Issue",
        {"DisplayName", "DocumentNumber", "Status", "Revision", "IssueReason", "IssueDate"});
}

} // namespace

// All steps share one transaction. Commit is reached only if every install call returns, so a
// throw partway leaves nothing committed by this function.
void InstallStandardModel(WorkspaceStore& store) {
    Transaction transaction(store.GetDatabase());
    InstallUnits(store.Units());
    InstallEnumerations(store.Enumerations());
    InstallClasses(store.Classes());
    // The case is created after the model it will hold values for.
    store.Cases().CreateGlobal("Design");
    transaction.Commit();
}

} // namespace workspace_server
