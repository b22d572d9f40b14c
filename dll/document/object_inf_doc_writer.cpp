/*
 * Turns an .inf image into an object type's title line, a label followed by the stored name, then
 * closes it with an empty line; the name is read only when the registered field equals 1.
 */
#include "dll/document/object_inf_doc_writer.h"

#include "dll/document/doc_field.h"
#include "dll/document/doc_lines.h"
#include "dll/objtype/object_inf.h"
#include "dll/tables/label_table.h"

namespace {

constexpr int kLabelObjectType = 292;
constexpr DocField kRegistered = DocFieldAt(kObjectInfTable, "Inf_Regist");
constexpr DocField kName = DocFieldAt(kObjectInfTable, "Inf_Name");

} // namespace

constinit CObjectInfDocWriter gObjectInfDocWriter;

void CObjectInfDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int)
{
    const DocRecord inf(data, size, swap);
    const std::string name = inf.Int(kRegistered) == 1 ? inf.Text(kName) : std::string();
    WriteDocLine(file, 1, {GetLabelText(kLabelObjectType), name});
    WriteDocLine(file, 0, {});
}
