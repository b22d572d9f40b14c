/*
 * Maps module type codes to caption labels and fetches the text of a type's name. The range test
 * runs before the table lookup, so codes such as 0 or 26 give an empty string without any caption
 * being searched.
 */
#include "dll/document/doc_module_types.h"

#include "dll/tables/label_table.h"

const DocCaption kModuleTypeNameLabels[25] = {
    {1, 409},  {2, 427},  {3, 414},  {4, 412},  {5, 406},  {6, 408},  {7, 423},  {8, 420},  {9, 424},
    {10, 419}, {11, 413}, {12, 416}, {13, 428}, {14, 418}, {15, 407}, {16, 410}, {17, 411}, {18, 415},
    {19, 417}, {20, 425}, {21, 421}, {22, 422}, {23, 426}, {24, 429}, {25, 430},
};

// For example, type 15 is label 382 here but 407 among the names.
const DocCaption kModuleListCaptionLabels[25] = {
    {1, 409},  {2, 427},  {3, 414},  {4, 412},  {5, 406},  {6, 408},  {7, 423},  {8, 420},  {9, 424},
    {10, 419}, {11, 413}, {12, 416}, {13, 428}, {14, 349}, {15, 382}, {16, 385}, {17, 386}, {18, 415},
    {19, 417}, {20, 425}, {21, 421}, {22, 422}, {23, 426}, {24, 429}, {25, 430},
};

const char* GetModuleTypeName(int64_t type)
{
    return IsUsedModuleType(type) ? GetLabelText(DocCaptionOf(kModuleTypeNameLabels, type)) : "";
}
