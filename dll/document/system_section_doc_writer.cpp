/*
 * Prints the single heading that opens the system part, using none of the record's data.
 */
#include "dll/document/system_section_doc_writer.h"

constinit CSystemDocWriter gSystemDocWriter;

void CSystemDocWriter::Write(const BYTE*, UINT, CStdioFile* file, BYTE, int level)
{
    WriteDocHeading(file, level, HEADING_ANGLE, 774, -1); // System setting
}
