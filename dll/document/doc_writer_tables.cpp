/*
 * Ties section bits and module type codes to the writer objects that print them. The system and
 * object-type lists are kept in document order and end in a null entry, so reordering their rows
 * reorders the document. The module table is indexed by type code instead: the writer of type 12
 * must stand at index 12. The last table repeats five of those writers through the type that has
 * SetModuleTable. Both tables point to the same objects, so a module table set through one is
 * there when Write is called through the other.
 */
#include "dll/document/doc_writer_tables.h"

#include "dll/document/blob_tool_doc_writers.h"
#include "dll/document/capture_lux_object_doc_writers.h"
#include "dll/document/control_doc_writers.h"
#include "dll/document/custom_menu_doc_writer.h"
#include "dll/document/custom_screen_doc_writer.h"
#include "dll/document/edge_tool_doc_writers.h"
#include "dll/document/frame_doc_writer.h"
#include "dll/document/geometry_position_doc_writers.h"
#include "dll/document/jump_doc_writers.h"
#include "dll/document/micro_plc_doc_writer.h"
#include "dll/document/numeric_doc_writer.h"
#include "dll/document/output_doc_writer.h"
#include "dll/document/run_screen_doc_writer.h"
#include "dll/document/scale_statistic_variable_doc_writers.h"
#include "dll/document/search_tool_doc_writers.h"
#include "dll/document/set_module_doc_writer.h"
#include "dll/document/system_camera_doc_writer.h"
#include "dll/document/system_comm_doc_writer.h"
#include "dll/document/system_io_doc_writer.h"
#include "dll/document/system_section_doc_writer.h"
#include "dll/document/system_startup_doc_writer.h"
#include "dll/document/system_store_doc_writer.h"
#include "dll/document/system_variable_doc_writer.h"

// Constant initialization makes this object ready before any dynamic initializer runs, so code
// that reaches it early finds it complete. It fills slot 0 of the module table, which lets a
// caller index that table with an empty slot's code and call Write without a null check. That
// Write ignores its arguments, so one object can stand for any number of empty slots.
constinit CNoneDocWriter gNoneDocWriter;

// ---- System sections, in document order --------------------------------------------------
// Each system file's part: its heading, then its eleven sections.
CDocWriter* const SystemDocWriterList[kSystemDocWriterCount + 1] = {
    &gSystemDocWriter,
    &gStCameraDocWriter,
    &gStIoDocWriter,
    &gStSerialDocWriter,
    &gStEthernetDocWriter,
    &gStPlclinkDocWriter,
    &gStStartupDocWriter,
    &gStPasswordDocWriter,
    &gStErrorDocWriter,
    &gStStoreDocWriter,
    &gRefImageDocWriter,
    &gSystemVariableDocWriter,
    nullptr,
};

// ---- Object-type sections, in document order ---------------------------------------------
const ObjtypeDocSection ObjtypeDocSectionTable[kObjtypeDocSectionCount + 1] = {
    {DOC_MODULE, &gSetModuleDocWriter},
    {DOC_CALIBRATION, &gSetCaribrationDocWriter},
    {DOC_VARIABLE, &gSetVariableDocWriter},
    {DOC_OUTPUT, &gSetOutputDocWriter},
    {DOC_MICROPLC, &gSetMicroPLCDocWriter},
    {DOC_RUNSCREEN, &gSetRunDocWriter},
    {DOC_CUSTOMSCREEN, &gSetCustomDocWriter},
    {DOC_STATISTIC, &gSetStatisticDocWriter},
    {DOC_CUSTOMMENU, &gSetCustomMenuDocWriter},
    {0, nullptr},
};

// ---- Module types, by ModuleType code ----------------------------------------------------
CDocWriter* const ModuleDocWriterTable[kModuleDocWriterCount] = {
    &gNoneDocWriter, // 0 empty slot
    &gCaptureDocWriter, // 1
    &gTriggerDocWriter, // 2
    &gGraySearchDocWriter, // 3
    &gEdgeDocWriter, // 4
    &gAreaDocWriter, // 5
    &gBlobDocWriter, // 6
    &gPositionDocWriter, // 7
    &gPInDocWriter, // 8
    &gPOutDocWriter, // 9
    &gNumericDocWriter, // 10
    &gGeometryDocWriter, // 11
    &gJumpDocWriter, // 12
    &gWaitDocWriter, // 13
    &gLuxDocWriter, // 14
    &gASearchDocWriter, // 15
    &gCSearchDocWriter, // 16
    &gDefectDocWriter, // 17
    &gJPOutDocWriter, // 18
    &gLSearchDocWriter, // 19
    &gShapeDocWriter, // 20
    &gPitchDocWriter, // 21
    &gPointDocWriter, // 22
    &gShiftDocWriter, // 23
    &gFrameDocWriter, // 24
    &gObjectDocWriter, // 25
};

// The writers of ModuleDocWriterTable that read the module table: the types whose sections name other modules.
const ModuleTableDocWriterEntry ModuleTableDocWriters[5] = {
    {7, &gPositionDocWriter},
    {10, &gNumericDocWriter},
    {11, &gGeometryDocWriter},
    {12, &gJumpDocWriter},
    {18, &gJPOutDocWriter},
};
