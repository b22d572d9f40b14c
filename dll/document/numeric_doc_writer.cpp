/*
 * Prints a calculation module's parameter block: its formula, the permute and substitute settings,
 * and the judgement. Write joins the texts of the stored terms into one string, which Token builds
 * term by term from each type code. A term that refers to another module goes on to FormatTerm,
 * which finds the item in the module catalogue. Write resolves these references against whatever
 * module table the writer's members hold when it is called, whereas FormatTerm takes the table as
 * arguments and needs no writer object.
 */
#include "dll/document/numeric_doc_writer.h"

#include <span>

#include "dll/document/doc_field.h"
#include "dll/document/doc_label_format.h"
#include "dll/document/doc_lines.h"
#include "dll/document/module_catalogue.h"
#include "dll/document/sub_record_doc_writers.h"
#include "dll/modules/numeric_geometry_parameters.h"
#include "dll/tables/label_table.h"
#include "platform/format.h"

// constinit has the writer initialised at compile time, so other static initialisers can use it
// whatever order they run in.
constinit CNumericDocWriter gNumericDocWriter;

namespace {

constexpr int kTermCount = 32;
// The distance from one term to the next; Token shifts by term * kTermBytes, so this must stay the
// size of one formula record.
constexpr uint32_t kTermBytes = kNumericFormulaTable.size;

// This and the term fields below are the positions in term 0; they serve the other terms only
// after Shifted.
constexpr DocField kTermType = DocFieldAt(kNumericParameterTable, "NumericFormula_0.NumericFormulaType");
constexpr DocField kTermModule =
    DocFieldAt(kNumericParameterTable, "NumericFormula_0.NumericFormulaInfo.NumericInfoElementInfo.ModuleElementInfoModule");
constexpr DocField kTermElement =
    DocFieldAt(kNumericParameterTable, "NumericFormula_0.NumericFormulaInfo.NumericInfoElementInfo.ModuleElementInfoElement");
constexpr DocField kTermKind = DocFieldAt(
    kNumericParameterTable, "NumericFormula_0.NumericFormulaInfo.NumericInfoElementInfo.ModuleElementInfoOutputKind");
constexpr DocField kTermConstant =
    DocFieldAt(kNumericParameterTable, "NumericFormula_0.NumericFormulaInfo.NumericInfoConstant");
constexpr DocField kTermVariable =
    DocFieldAt(kNumericParameterTable, "NumericFormula_0.NumericFormulaInfo.NumericInfoVariable");
constexpr DocField kTermCamera = DocFieldAt(kNumericParameterTable, "NumericFormula_0.NumericFormulaInfo.NumericInfoCamera");

constexpr DocField kDigit = DocFieldAt(kNumericParameterTable, "NumericDigit");
constexpr DocField kJudgement = DocFieldAt(kNumericParameterTable, "NumericJudgement");
constexpr DocField kPermute = DocFieldAt(kNumericParameterTable, "NumericPermute_0.Permute");
constexpr DocField kPermuteValue = DocFieldAt(kNumericParameterTable, "NumericPermute_0.Value");
constexpr DocField kSubstitute = DocFieldAt(kNumericParameterTable, "NumericSubstitute.Enable");
constexpr DocField kSubstituteKind = DocFieldAt(kNumericParameterTable, "NumericSubstitute.Kind");
constexpr DocField kSubstituteNumber = DocFieldAt(kNumericParameterTable, "NumericSubstitute.VariableNumber");

// The term types, by their codes.
enum : int64_t {
    kTypeNone = 0,
    kTypeModule = 1,
    kTypeConstant = 2,
    kTypeSystemVariable = 3,
    kTypeModuleVariable = 4,
};

// Operators and functions whose token is a label, by ranges of codes.
struct TokenRange {
    // Both ends are included, and labels needs last - first + 1 entries, because Token indexes it
    // with type - first.
    int64_t first;
    int64_t last;
    std::span<const int> labels;
};
// The order follows the type codes, not the label numbers: code 104 is the comma, label 1711, and
// 105 the opening parenthesis, label 1709.
constexpr int kOperatorLabels[] = {1705, 1706, 1707, 1708, 1711, 1709, 1710, 1712, 1713, 1714}; // + - * / , ( ) and or xor
constexpr int kFunctionLabels[] = {1715, 1716, 1717, 1718, 1719, 1720, 1721, 1722, 1723, 1724, 1725, 1726}; // abs .. atan
constexpr int kLogicLabels[] = {1733, 1734, 1735, 1736, 1737, 1738, 1739, 1740, 1741,
                                1742, 1743, 1744, 1745, 1746, 1747, 1748, 1749}; // not .. minn
// The gap from 212 to 215 belongs to the scale functions, whose text also needs a camera and an
// axis.
constexpr TokenRange kLabelTokens[] = {
    {100, 109, kOperatorLabels},
    {200, 211, kFunctionLabels},
    {216, 232, kLogicLabels},
};

// Scale functions: the label used as a format with the camera and the axis.
struct ScaleToken {
    int64_t type;
    int label;
    const char* axis;
};
constexpr ScaleToken kScaleTokens[] = {
    {212, kLabelScaleFormat, "x"},
    {213, kLabelScaleFormat, "y"},
    {214, kLabelUnscaleFormat, "x"},
    {215, kLabelUnscaleFormat, "y"},
};

// An unknown kind gives an empty text, which leaves the middle part of FormatTerm's result blank
// instead of dropping the term.
const char* TermKindText(int64_t kind)
{
    switch (kind) {
    case 0:
        return "JG";
    case 1:
        return "MR";
    case 2:
        return "ST";
    default:
        return "";
    }
}

std::string Token(const DocRecord& block, int term, int64_t digits, const BYTE* table, UINT tableSize)
{
    const uint32_t at = static_cast<uint32_t>(term) * kTermBytes;
    const int64_t type = block.Int(kTermType.Shifted(at));
    switch (type) {
    case kTypeNone:
        // Only an empty first term prints a text; later empty terms add nothing, and the terms
        // after them are still printed.
        return term == 0 ? GetLabelText(6) : "";
    case kTypeModule:
        return CNumericDocWriter::FormatTerm(block.Int(kTermModule.Shifted(at)), block.Int(kTermElement.Shifted(at)),
                                             block.Int(kTermKind.Shifted(at)), table, tableSize, block.Swap());
    case kTypeConstant:
        // The block's decimal places set the precision: with 2 digits, 1.5 prints as 1.50.
        return Format("%.*f", static_cast<int>(digits), block.Real(kTermConstant.Shifted(at)));
    case kTypeSystemVariable:
        return Format("SV%02lld", static_cast<long long>(block.Int(kTermVariable.Shifted(at))));
    case kTypeModuleVariable:
        return Format("MV%02lld", static_cast<long long>(block.Int(kTermVariable.Shifted(at))));
    default:
        break;
    }
    // Code 217 falls in the range that starts at 216, so it takes index 1 of the logic labels,
    // 1734.
    for (const TokenRange& range : kLabelTokens)
        if (type >= range.first && type <= range.last)
            return GetLabelText(range.labels[static_cast<size_t>(type - range.first)]);
    for (const ScaleToken& scale : kScaleTokens)
        if (type == scale.type)
            return FormatDocLabel(scale.label, {block.Int(kTermCamera.Shifted(at)), scale.axis});
    // Reached by a code that is neither a case above nor in either token table.
    return GetLabelText(kLabelNoCaption);
}

} // namespace

std::string CNumericDocWriter::FormatTerm(int64_t module, int64_t element, int64_t kind, const BYTE* table,
                                          UINT tableSize, BYTE swap)
{
    const ModuleTableView view(table, tableSize, swap);
    // The numbering decides what an element means. If the first item present is a per-detection
    // one, element 1 is its MIN under PerDetection, but the second item present under SingleValue.
    const CatalogueEntry entry =
        FindCatalogueEntry(view, module, element, CatalogueCopy::Numeric,
                           kind == 1 ? CatalogueNumbering::PerDetection : CatalogueNumbering::SingleValue);
    if (!entry)
        return {};
    // Module 3 as a whole (element -1) with kind 0 gives "M003. JG. MD".
    return FormatDocText("M%03d. %s. %s", {module, TermKindText(kind), CatalogueEntryCode(entry)});
}

void CNumericDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord block(data, size, swap);
    WriteDocHeading(file, level, HEADING_BRACKET, 394, -1); // CALC
    // Read once for two uses: printed as a setting here and passed to Token as the precision of
    // constants.
    const int64_t digits = block.Int(kDigit);
    WriteDocNumber(file, level + 1, 1688, static_cast<int32_t>(digits), kNoLabel); // decimal places
    std::string formula;
    for (int term = 0; term < kTermCount; ++term)
        formula += Token(block, term, digits, m_pModuleTable, m_nModuleTableSize);
    // One cell, quoted where the comma token or a text holds a comma.
    WriteDocLine(file, level + 1, {GetLabelText(1687), formula});

    WriteDocHeading(file, level + 1, HEADING_BRACKET, 1054, -1); // Permute settings
    WriteDocHeading(file, level + 2, HEADING_BRACKET, 167, -1);  // Unexecution
    WriteDocChoice(file, level + 3, 1229, 3, 4, static_cast<int32_t>(block.Int(kPermute)));
    WriteDocReal(file, level + 3, 1120, block.Real(kPermuteValue), kNoLabel);

    WriteDocHeading(file, level + 1, HEADING_BRACKET, 1055, -1); // Substitute settings
    const int64_t substitute = block.Int(kSubstitute);
    WriteDocChoice(file, level + 2, 1230, 3, 4, static_cast<int32_t>(substitute));
    // The variable line follows only when the stored value is exactly 1.
    if (substitute == 1) {
        const int64_t kind = block.Int(kSubstituteKind);
        // Kind 1 with number 5 prints MV05; a kind other than 0 or 1 leaves the number without a
        // prefix.
        const char* prefix = kind == 0 ? "SV" : kind == 1 ? "MV" : "";
        WriteDocLine(file, level + 2,
                     {GetLabelText(1231), Format("%s%02lld", prefix, static_cast<long long>(block.Int(kSubstituteNumber)))});
    }

    WriteDocHeading(file, level + 1, HEADING_BRACKET, 485, -1); // Calc result
    CNumericJudgementDocWriter judgement;
    WriteDocSubRecord(judgement, file, level + 2, block, kJudgement);
}
