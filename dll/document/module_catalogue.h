#pragma once
// The results a module offers to the modules that refer to it. A reference is a module
// number (its slot in the module table) and an element number counting the referenced
// module's result items in a fixed order; -1 is the module as a whole. Each module type has
// one list of items here, with the fields of its parameter block that decide which items
// it has and how many objects it detects; the writers that print references differ only in
// which list variant they ask for, how they number, and the frame of their text:
//
//   const ModuleTableView table(m_pModuleTable, m_nModuleTableSize, swap);
//   const CatalogueEntry entry =
//       FindCatalogueEntry(table, module, element, CatalogueCopy::Numeric, CatalogueNumbering::PerDetection);
//   const std::string code = CatalogueEntryCode(entry); // "XMAX", "X003", "MD", "" when none
//
// Only the referenced module's type code and the fields its list reads are read, each
// turned round from the sensor's order as it is read; the table itself is never copied or
// changed, and nothing outside it is read.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dll/document/doc_field.h"

// Which writer asks. The lists are one catalogue; a few writers see a few types otherwise.
enum class CatalogueCopy : uint8_t {
    Numeric,      // calculation terms: the catalogue as it stands
    JPOut,        // conditional output: Jump has no items
    Output,       // output section: no Jump items, Edge with both models, -1 names no item
    CustomScreen, // custom screen: Edge with both models, Defect and Shape (its count only)
    Ladder,       // Micro PLC ladder: Edge with both models, Defect and Shape in full
    // The sources of a geometric calculation and of a position correction count other
    // lists: the points, lines and circles a module offers, and its X, Y and angle
    // deviations. They have no item for element -1.
    GeometrySource,
    PositionX,
    PositionY,
    PositionTheta,
};

enum class CatalogueNumbering : uint8_t {
    SingleValue,  // every item takes one number
    PerDetection, // a per-detection item takes MAX, MIN, then one number per detected object
    PerObject,    // a per-detection item takes one number per detected object, no summaries
};

// A test on one of the fields a list reads (by its index in the list's fields), or on one of
// the values the asking writer hands over (kCatalogueContext + n: the calculation kind and
// the source index of a geometric calculation).
enum class CatalogueTest : uint8_t {
    Always,
    Equal,
    NotEqual,
    AtMost,
    AtLeast,
    Bit,
    Between,    // a <= value <= b
    NotBetween,
    Either,     // a or b
    Neither,
};
inline constexpr uint8_t kCatalogueContext = 200;

struct CatalogueCondition {
    CatalogueTest test = CatalogueTest::Always;
    uint8_t field = 0;
    int32_t a = 0;
    int32_t b = 0;
};

// The conditions as the lists write them: Is(field, value), Bit(field, bit), ...
namespace catalogue_conditions {
using T = CatalogueTest;
constexpr CatalogueCondition Is(uint8_t field, int32_t value) { return {T::Equal, field, value, 0}; }
constexpr CatalogueCondition IsNot(uint8_t field, int32_t value) { return {T::NotEqual, field, value, 0}; }
constexpr CatalogueCondition AtMost(uint8_t field, int32_t value) { return {T::AtMost, field, value, 0}; }
constexpr CatalogueCondition AtLeast(uint8_t field, int32_t value) { return {T::AtLeast, field, value, 0}; }
constexpr CatalogueCondition Bit(uint8_t field, int32_t bit) { return {T::Bit, field, bit, 0}; }
constexpr CatalogueCondition Between(uint8_t field, int32_t low, int32_t high) { return {T::Between, field, low, high}; }
constexpr CatalogueCondition Either(uint8_t field, int32_t a, int32_t b) { return {T::Either, field, a, b}; }
constexpr CatalogueCondition Neither(uint8_t field, int32_t a, int32_t b) { return {T::Neither, field, a, b}; }
} // namespace catalogue_conditions

struct CatalogueItem {
    std::string_view code;
    int label;
    bool perDetection = false;
    int8_t model = -1; // 0 or 1: the code takes "0"/"1", the label " MODEL 0"/" MODEL 1"
    CatalogueCondition when[4] = {};
};

// Items made from a number rather than listed: a PIn module's inputs ("IN%d", any element
// but -1) and a Point module's points ("%03d", one per stored point).
enum class CatalogueSeries : uint8_t { None, Inputs, Points };

struct ModuleCatalogue {
    int type;
    std::span<const DocField> fields; // the block's fields the conditions and counts read
    int countField;                   // the field holding the detection count; -1 none
    std::span<const CatalogueItem> items;
    CatalogueSeries series = CatalogueSeries::None;
    int indexLabel = 493; // names detected object j in the label form: "Label%d", "Pitch%d", "Cell%d"
};

// Whether every condition holds for a block whose fields the conditions number (and for the
// values the asking writer hands over).
bool CatalogueConditionsHold(std::span<const CatalogueCondition> when, std::span<const DocField> fields,
                             const DocRecord& block, std::span<const int64_t> context = {});

// The list of a type as the copy sees it; nullptr for a type without items there.
const ModuleCatalogue* FindModuleCatalogue(int64_t type, CatalogueCopy copy);

// The module table image the writers are handed: 128 names, 128 type codes, 128 blocks.
class ModuleTableView {
public:
    ModuleTableView(const uint8_t* table, uint32_t size, uint8_t swap) : image_(table, size, swap) {}

    // The type code of module m; -1 for a number outside 0 to 127 or past the image.
    int64_t TypeOf(int64_t module) const;
    // Module m's parameter block; empty for a number outside 0 to 127.
    DocRecord BlockOf(int64_t module) const;

private:
    DocRecord image_;
};

struct CatalogueEntry {
    enum class Kind : uint8_t {
        None,      // nothing matched
        Overall,   // element -1: the module as a whole
        Item,      // an item taking one number
        Maximum,   // the MAX summary of a per-detection item
        Minimum,   // the MIN summary
        Detection, // the item of detected object index
        Series,    // input or point index
    };
    Kind kind = Kind::None;
    int64_t type = -1;
    const CatalogueItem* item = nullptr;
    const ModuleCatalogue* list = nullptr;
    int64_t index = 0;

    explicit operator bool() const { return kind != Kind::None; }
};

// The item that element names among module's items; element -1 names the module as a whole
// ("MD", "Module evaluation") in the lists of references to results, but the output
// section's. Counts are taken as read, however
// large: the place is found by arithmetic, never by walking the detected objects.
CatalogueEntry FindCatalogueEntry(const ModuleTableView& table, int64_t module, int64_t element, CatalogueCopy copy,
                                  CatalogueNumbering numbering, std::span<const int64_t> context = {});

// The code form: "MD", "X0", "XMAX", "XMIN", "X003", "IN5", "007"; "" for no entry.
std::string CatalogueEntryCode(const CatalogueEntry& entry);
// The label form: "Module evaluation", "Coordinate X MODEL 0", "Input X5", "POINT 7", a
// summary "Gap X Max value", a detected object "Gap X Label2"; "" for no entry.
std::string CatalogueEntryLabel(const CatalogueEntry& entry);
