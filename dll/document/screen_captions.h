#pragma once
// The caption of each of the sensor's screens (identifiers 0 to 362) as the shortcut menu
// section prints it, and the views of one category each: an identifier outside the
// category, or without a caption of its own, gives label 1772 (the empty value).
#include <cstdint>

// The caption of any screen; 1772 outside 0 to 362.
int GetScreenCaption(int64_t id);

int GetModeScreenCaption(int64_t id);
int GetRunScreenCaption(int64_t id);
int GetSystemScreenCaption(int64_t id);
int GetStatisticsScreenCaption(int64_t id);
int GetRetryScreenCaption(int64_t id);
int GetFileScreenCaption(int64_t id);
int GetDiagScreenCaption(int64_t id);
int GetInitScreenCaption(int64_t id);
int GetObjtypeScreenCaption(int64_t id);
int GetTriggerScreenCaption(int64_t id);
int GetCaptureScreenCaption(int64_t id);
int GetAreaScreenCaption(int64_t id);
int GetASearchScreenCaption(int64_t id);
int GetBlobScreenCaption(int64_t id);
int GetCSearchScreenCaption(int64_t id);
int GetDefectScreenCaption(int64_t id);
int GetEdgeScreenCaption(int64_t id);
int GetFrameScreenCaption(int64_t id);
int GetGeometryScreenCaption(int64_t id);
int GetGSearchScreenCaption(int64_t id);
int GetLSearchScreenCaption(int64_t id);
int GetNumericScreenCaption(int64_t id);
int GetPitchScreenCaption(int64_t id);
int GetPointScreenCaption(int64_t id);
int GetShapeScreenCaption(int64_t id);
int GetShiftScreenCaption(int64_t id);
int GetObjectScreenCaption(int64_t id);
int GetPreprocessScreenCaption(int64_t id);
int GetCustomScreenCaption(int64_t id);
int GetCommonScreenCaption(int64_t id);
