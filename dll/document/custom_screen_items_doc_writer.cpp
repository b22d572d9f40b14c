/*
 * Prints the placed items of one custom screen page: three lists of up to 32 texts, judgements and
 * values, then up to 32 figures. The table kItemLists holds what differs between the three lists,
 * so WriteItemList serves them all. An item either has its own colour or follows a linked module,
 * and then WriteLinkBlock prints its look for each result state. FormatReference turns a module
 * and element number into text by way of the module table and the catalogue. WriteCustomOnOff and
 * WriteCustomRows also serve the page writer.
 */
#include "dll/document/custom_screen_items_doc_writer.h"

#include <string>

#include "dll/document/custom_screen_doc_writer.h"
#include "dll/document/doc_label_format.h"
#include "dll/document/doc_lines.h"
#include "dll/document/module_catalogue.h"
#include "dll/document/sub_record_doc_writers.h"
#include "dll/objtype/module_table.h"
#include "dll/objtype/objtype_setting.h"
#include "dll/tables/label_table.h"

namespace {

#define RDA_PAGE(path) DocFieldAt(kSetCustomTable, path, kSetCustomAt)

constexpr DocField kModuleName = DocFieldAt(kObjtypeSettingTable, "Set_Module", kSetModuleTable, "Name");

// An item with this method is drawn by the result state of its linked module, so its own colour
// and inversion or filling are not printed.
constexpr int64_t kMethodLink = 2;
constexpr DocCaption kMethodCaptions[] = {{0, 4}, {1, 3}, {2, 154}}; // Off, On, Module link
constexpr DocCaption kLinkDisplayCaptions[] = {{0, 4}, {1, 3}};      // Off, On
// The order is that of the stored state bytes, since WriteLinkBlock uses one index for both.
constexpr int kStateLabels[4] = {770, 771, 214, 167};               // OK, NG, ERROR, Unexecution
constexpr int kLinkStates = 4;

// The link of an item: the module, and per result state one byte each of display, colour
// and inversion (filling for a figure).
struct LinkFields {
    DocField module;
    DocField display;
    DocField color;
    DocField invert;
};

// A list of texts, judgement or value displays: the fields of item 0 of page 0.
enum class ItemText : uint8_t { Free, Judge, Value };
struct ItemList {
    int heading;
    // Tells WriteItemList whether the used field is a text or a module number, and which reference
    // format applies.
    ItemText text;
    DocField used; // the text, or the module number (-1: not in use)
    // Free texts leave this field empty, and WriteItemList does not read it for them.
    DocField element;
    // Size of one item record; item t lies t strides after item 0 of its page.
    uint32_t stride;
    DocField method;
    DocField textSize;
    DocField color;
    DocField invert;
    DocField pointX;
    DocField pointY;
    LinkFields link;
};

// Builds one row from the member prefix of item 0. The text, judgement and value records must
// share the member names spelled out here; only the used and element fields are passed in.
#define RDA_ITEM_LIST(heading, text, key, used, element, table)                                                 \
    ItemList                                                                                                  \
    {                                                                                                         \
        heading, text, RDA_PAGE(key "_0." used), element, table.size, RDA_PAGE(key "_0.Method"),            \
            RDA_PAGE(key "_0.TextSize"), RDA_PAGE(key "_0.Color"), RDA_PAGE(key "_0.Invert"),                 \
            RDA_PAGE(key "_0.Point.Point_X"), RDA_PAGE(key "_0.Point.Point_Y"),                               \
        {                                                                                                     \
            RDA_PAGE(key "_0.Link.Module"), RDA_PAGE(key "_0.Link.Display_0"), RDA_PAGE(key "_0.Link.Color_0"), \
                RDA_PAGE(key "_0.Link.Invert_0")                                                              \
        }                                                                                                     \
    }
constexpr ItemList kItemLists[] = {
    RDA_ITEM_LIST(153, ItemText::Free, "Text", "Text", DocField{}, kCustomTextTable),
    RDA_ITEM_LIST(164, ItemText::Judge, "Judge", "Module", RDA_PAGE("Judge_0.Element"), kCustomJudgeTable),
    RDA_ITEM_LIST(166, ItemText::Value, "Numeric", "Module", RDA_PAGE("Numeric_0.Element"), kCustomNumericTable),
};
#undef RDA_ITEM_LIST

constexpr uint32_t kFigureBytes = kFigureTable.size;
// As in the item lists, these fields describe figure 0 of page 0 and are shifted by page and
// figure.
constexpr DocField kFigureMethod = RDA_PAGE("Figure_0.Method");
constexpr DocField kFigureShape = RDA_PAGE("Figure_0.Shape");
constexpr DocField kFigureColor = RDA_PAGE("Figure_0.Color");
constexpr DocField kFigurePaint = RDA_PAGE("Figure_0.Paint");
// Every shape stores four signed 16-bit values; the line's member names them all.
constexpr DocField kFigureArea[4] = {RDA_PAGE("Figure_0.Area.Line.Start_X"), RDA_PAGE("Figure_0.Area.Line.Start_Y"),
                                     RDA_PAGE("Figure_0.Area.Line.End_X"), RDA_PAGE("Figure_0.Area.Line.End_Y")};
constexpr LinkFields kFigureLink = {RDA_PAGE("Figure_0.Link.Module"), RDA_PAGE("Figure_0.Link.Display_0"),
                                    RDA_PAGE("Figure_0.Link.Color_0"), RDA_PAGE("Figure_0.Link.Paint_0")};
#undef RDA_PAGE

// Shape 0 has no caption because WriteFigures skips such a figure before it looks one up.
constexpr DocCaption kShapeCaptions[] = {{1, 34}, {2, 32}, {3, 33}, {4, 35}, {5, 37},
                                         {6, 39}, {7, 36}, {8, 38}, {9, 41}};
// The stored shape numbers. The three outlines must stay next to each other, from rectangle to
// ellipse, because TakesFilling tests them as a range.
enum FigureShape : int64_t {
    kShapeNone = 0,
    kShapeLine,
    kShapeCrossSmall,
    kShapeCrossLarge,
    kShapeRectangle,
    kShapeCircle,
    kShapeEllipse,
    kShapeFilledRectangle,
    kShapeFilledCircle,
    kShapeFilledEllipse,
};

// The outlines take a filling; the filled shapes and the rest do not.
bool TakesFilling(int64_t shape)
{
    return shape >= kShapeRectangle && shape <= kShapeEllipse;
}

// The linked module, as its name or, without one, its type; a number outside the module
// table names none.
std::string LinkedModuleText(const DocRecord& image, int64_t module)
{
    // The check comes before the name is read, so a number from a damaged or unused link never
    // indexes past the module names. The caller then prints the bare number.
    if (module < 0 || module >= kModuleCount)
        return {};
    std::string name = image.Text(kModuleName.Element(static_cast<int>(module)));
    // Brackets set a type apart from a name given by the user: an unnamed module of type GSEARCH
    // becomes "(GSEARCH)".
    if (name.empty())
        name = FormatDocText("(%s)", {CSetCustomDocWriter::GetModuleTypeName(
                                         ModuleTableView(image.Data(), image.Size(), image.Swap()).TypeOf(module))});
    return name;
}

// thirdLine is true for texts, judgements and values, which store an inversion per state. For
// figures it is true only if the shape takes a filling, since link.invert then points at the
// filling bytes.
void WriteLinkBlock(CStdioFile* file, int level, const DocRecord& image, const LinkFields& link, uint32_t at,
                    bool thirdLine)
{
    WriteDocHeading(file, level, HEADING_BRACKET, 162, -1); // Module link
    const int64_t module = image.Int(link.module.Shifted(at));
    WriteDocLine(file, level + 1,
                 {GetLabelText(173), FormatDocText("M%03d %s", {module, LinkedModuleText(image, module)})});
    for (int j = 0; j < kLinkStates; ++j) {
        // The state fields are single bytes in a row, so adding j to the record's offset moves
        // display, colour and inversion together: j = 2 reads the third byte of each, the ERROR
        // state.
        const uint32_t state = at + static_cast<uint32_t>(j);
        WriteDocHeading(file, level + 1, HEADING_BRACKET, kStateLabels[j], -1);
        WriteDocValue(file, level + 2, 188, DocCaptionOf(kLinkDisplayCaptions, image.Int(link.display.Shifted(state))));
        WriteDocValue(file, level + 2, 17, DocCaptionOf(kCustomColorCaptions, image.Int(link.color.Shifted(state))));
        // The inversion carries the caption "Display" as the first line does.
        if (thirdLine)
            WriteDocValue(file, level + 2, 188,
                          DocCaptionOf(kDocDisabledEnabled, image.Int(link.invert.Shifted(state))));
    }
}

void WriteNumber(CStdioFile* file, int level, int label, int64_t number)
{
    // The value is narrowed to 32 bits here, unlike the window points of the page writer, which
    // can be larger sums.
    WriteDocNumber(file, level, label, static_cast<int32_t>(number), kNoLabel);
}

// A list without items says so in one cell: "Settings" and "Disabled" joined.
void WriteNothingSet(CStdioFile* file, int level)
{
    WriteDocLine(file, level, {std::string(GetLabelText(1435)) + GetLabelText(6)});
    WriteDocText(file, 0, "\n");
}

// Goes through the 32 slots of one list and skips the unused ones. Each used slot gives its
// number, method, text or reference, size, look and position, and a blank line closes it.
void WriteItemList(CStdioFile* file, int level, const DocRecord& image, const ItemList& list, uint32_t page)
{
    WriteDocHeading(file, level, HEADING_BRACKET, list.heading, -1);
    bool any = false;
    for (int t = 0; t < 32; ++t) {
        const uint32_t at = page + static_cast<uint32_t>(t) * list.stride;
        std::string text;
        if (list.text == ItemText::Free) {
            text = image.Text(list.used.Shifted(at));
            // An empty text marks a free slot; these items have no module number to test.
            if (text.empty())
                continue;
        } else {
            const int64_t module = image.Int(list.used.Shifted(at));
            // Only -1 marks a free slot. Another number that fits no module is still printed, and
            // FormatReference then gives the number alone.
            if (module == -1)
                continue;
            const int64_t element = image.Int(list.element.Shifted(at));
            text = list.text == ItemText::Judge
                       ? CSetCustomDocWriter::FormatJudgeReference(module, element, image.Data(), image.Size(),
                                                                   image.Swap())
                       : CSetCustomDocWriter::FormatValueReference(module, element, image.Data(), image.Size(),
                                                                   image.Swap());
        }
        any = true;
        // This is the slot number, not a count of printed items: texts in slots 0 and 5 print as 0
        // and 5.
        WriteNumber(file, level + 1, 155, t);
        const int64_t method = image.Int(list.method.Shifted(at));
        WriteDocValue(file, level + 1, 188, DocCaptionOf(kMethodCaptions, method));
        WriteDocLine(file, level + 1, {GetLabelText(list.text == ItemText::Free ? 1829 : 165), text});
        WriteDocValue(file, level + 1, 157, DocCaptionOf(kCustomTextSizeCaptions, image.Int(list.textSize.Shifted(at))));
        if (method == kMethodLink) {
            WriteLinkBlock(file, level + 1, image, list.link, at, true);
        } else {
            WriteDocValue(file, level + 1, 17, DocCaptionOf(kCustomColorCaptions, image.Int(list.color.Shifted(at))));
            WriteDocValue(file, level + 1, 161, DocCaptionOf(kDocDisabledEnabled, image.Int(list.invert.Shifted(at))));
        }
        WriteDocHeading(file, level + 1, HEADING_BRACKET, 163, -1); // Display pos
        WriteNumber(file, level + 2, 448, image.Int(list.pointX.Shifted(at)));
        WriteNumber(file, level + 2, 449, image.Int(list.pointY.Shifted(at)));
        WriteDocText(file, 0, "\n");
    }
    if (!any)
        WriteNothingSet(file, level + 1);
}

// The meaning of the four values depends on the shape: two points for a line or rectangle, one
// point for a cross, a centre with one radius for a circle or two for an ellipse. A shape outside
// the list gets the heading alone.
void WriteFigurePlace(CStdioFile* file, int level, int64_t shape, const int64_t (&a)[4])
{
    WriteDocHeading(file, level, HEADING_BRACKET, 163, -1); // Display pos
    switch (shape) {
    case kShapeLine:
        // Labels 472 to 475 follow the order of the stored values, so k serves as index for both.
        for (int k = 0; k < 4; ++k)
            WriteNumber(file, level + 1, 472 + k, a[k]); // Start point X ... End point Y
        break;
    case kShapeCrossSmall:
    case kShapeCrossLarge:
        WriteNumber(file, level + 1, 448, a[0]);
        WriteNumber(file, level + 1, 449, a[1]);
        break;
    case kShapeRectangle:
    case kShapeFilledRectangle:
        // Corner 0 takes a[0] and a[1], corner 1 takes a[2] and a[3]; the label moves along from
        // 480 to 481.
        for (int corner = 0; corner < 2; ++corner) {
            WriteDocHeading(file, level + 1, HEADING_BRACKET, 480 + corner, -1); // Start point, End point
            WriteNumber(file, level + 2, 448, a[2 * corner]);
            WriteNumber(file, level + 2, 449, a[2 * corner + 1]);
        }
        break;
    case kShapeCircle:
    case kShapeFilledCircle:
        WriteNumber(file, level + 1, 444, a[0]);
        WriteNumber(file, level + 1, 445, a[1]);
        // A circle has a single radius, so a[3] is left out.
        WriteNumber(file, level + 1, 506, a[2]);
        break;
    case kShapeEllipse:
    case kShapeFilledEllipse:
        WriteNumber(file, level + 1, 444, a[0]);
        WriteNumber(file, level + 1, 445, a[1]);
        WriteDocHeading(file, level + 1, HEADING_BRACKET, 506, -1); // Radius
        WriteNumber(file, level + 2, 499, a[2]);
        WriteNumber(file, level + 2, 500, a[3]);
        break;
    default:
        break;
    }
}

void WriteFigures(CStdioFile* file, int level, const DocRecord& image, uint32_t page)
{
    WriteDocHeading(file, level, HEADING_BRACKET, 141, -1); // Figure display settings
    bool any = false;
    for (int f = 0; f < 32; ++f) {
        const uint32_t at = page + static_cast<uint32_t>(f) * kFigureBytes;
        const int64_t shape = image.Int(kFigureShape.Shifted(at));
        // A shape of 0 marks a free slot; the method and link are not looked at in that case.
        if (shape == kShapeNone)
            continue;
        any = true;
        WriteNumber(file, level + 1, 155, f);
        const int64_t method = image.Int(kFigureMethod.Shifted(at));
        WriteDocValue(file, level + 1, 188, DocCaptionOf(kMethodCaptions, method));
        WriteDocValue(file, level + 1, 31, DocCaptionOf(kShapeCaptions, shape));
        if (method == kMethodLink) {
            // The colour, and for outlines the filling, come per state from the link block, so the
            // figure's own fields are printed only in the other branch.
            WriteLinkBlock(file, level + 1, image, kFigureLink, at, TakesFilling(shape));
        } else {
            if (TakesFilling(shape))
                WriteDocValue(file, level + 1, 40, DocCaptionOf(kDocDisabledEnabled, image.Int(kFigurePaint.Shifted(at))));
            WriteDocValue(file, level + 1, 17, DocCaptionOf(kCustomColorCaptions, image.Int(kFigureColor.Shifted(at))));
        }
        int64_t a[4];
        // All four values are read whatever the shape; WriteFigurePlace picks those that apply.
        for (int k = 0; k < 4; ++k)
            a[k] = image.Int(kFigureArea[k].Shifted(at));
        WriteFigurePlace(file, level + 1, shape, a);
        WriteDocText(file, 0, "\n");
    }
    if (!any)
        WriteNothingSet(file, level + 1);
}

// Modules that offer no results to a custom screen, and numbers outside the module table.
bool NamesNoResults(int64_t type)
{
    // What remains is types 3 to 8, 10 to 12, 14 to 17 and 19 to 25.
    return type < 3 || type > 25 || type == 9 || type == 13 || type == 18;
}

// Builds the text in two parts: the module with its type in brackets, and an item part whose form
// depends on the kind of catalogue entry. The numbering argument is the one difference between
// judgement and value references.
std::string FormatReference(int64_t module, int64_t element, const BYTE* image, UINT size, BYTE swap,
                            CatalogueNumbering numbering)
{
    const ModuleTableView table(image, size, swap);
    const int64_t type = table.TypeOf(module);
    if (NamesNoResults(type))
        return FormatDocText("M%03d ", {module});
    // An element number has no fixed meaning: the same number can name different results depending
    // on the module and on the numbering, so the catalogue must resolve it.
    const CatalogueEntry entry = FindCatalogueEntry(table, module, element, CatalogueCopy::CustomScreen, numbering);
    using Kind = CatalogueEntry::Kind;
    std::string item;
    // Entries without a catalogue item leave the code empty. Kind::Item needs the item to be set,
    // since its model number is read from it.
    std::string code = entry.item ? std::string(entry.item->code) : std::string();
    switch (entry.kind) {
    case Kind::None:
        item = FormatDocText(". %s", {CSetCustomDocWriter::GetModuleTypeName(type)});
        break;
    case Kind::Overall:
        // The label stands alone here, without the leading dot that the other kinds put before
        // their text.
        item = CatalogueEntryLabel(entry); // Module evaluation
        break;
    case Kind::Series:
        // Index 3 gives ". IN. 3" for type 8 and ". 003" for the other types.
        item = type == 8 ? FormatDocText(". %s. %d", {"IN", entry.index}) : FormatDocText(". %03d", {entry.index});
        break;
    case Kind::Item:
        // A negative model number means that the item has none, so only its code is printed; code
        // X with model 1 gives ". X. 1".
        item = entry.item->model >= 0 ? FormatDocText(". %s. %d", {code, entry.item->model})
                                      : FormatDocText(". %s", {code});
        break;
    case Kind::Maximum:
    case Kind::Minimum:
        item = FormatDocText(". %s. %s", {code, entry.kind == Kind::Maximum ? "MAX" : "MIN"});
        break;
    case Kind::Detection:
        // Code X with index 2 gives ". X. 002"; the three digits set a detected object apart from
        // a model number.
        item = FormatDocText(". %s. %03d", {code, entry.index});
        break;
    }
    return FormatDocText("M%03d%s %s",
                         {module, FormatDocText("(%s)", {CSetCustomDocWriter::GetModuleTypeName(type)}), item});
}

} // namespace

void WriteCustomOnOff(CStdioFile* file, int level, int label, const DocRecord& image, const DocField& flag)
{
    // Only a stored 1 counts as On; 0, 2 or another value prints Off.
    WriteDocChoice(file, level, label, 3, 4, static_cast<int32_t>(image.Int(flag) == 1)); // On, Off
}

void WriteCustomRows(CStdioFile* file, int level, const DocRecord& image, std::span<const DocRow> rows,
                     uint32_t bytes)
{
    // Each row is copied on purpose: the tables are constant and shared by all pages and items, so
    // the shift may only touch the copy. For standard item 3 of page 1 it is kSetCustomSize + 3 *
    // kStandardBytes.
    for (DocRow row : rows) {
        row.field = row.field.Shifted(bytes);
        WriteDocRow(file, level, image, row);
    }
}

std::string CSetCustomDocWriter::FormatJudgeReference(int64_t module, int64_t element, const BYTE* image, UINT size,
                                                      BYTE swap)
{
    return FormatReference(module, element, image, size, swap, CatalogueNumbering::SingleValue);
}

std::string CSetCustomDocWriter::FormatValueReference(int64_t module, int64_t element, const BYTE* image, UINT size,
                                                      BYTE swap)
{
    return FormatReference(module, element, image, size, swap, CatalogueNumbering::PerDetection);
}

void WriteCustomScreenItems(CStdioFile* file, int level, const DocRecord& image, int page)
{
    // Turns the page index into the byte offset that the list and figure helpers add to their page
    // 0 fields.
    const uint32_t at = static_cast<uint32_t>(page) * kSetCustomSize;
    for (const ItemList& list : kItemLists)
        WriteItemList(file, level, image, list, at);
    WriteFigures(file, level, image, at);
}
