#pragma once
// What a failed write of gleanor's files could not do, in the interface's language: the step
// with its path, and the system's cause from the window layer's table of causes.
#include <cstdint>

#include <QString>

#include "harvmon/writer_failure.h"
#include "ui/dialog_host.h"

class CStringTable;
class CWinApp;
class QWidget;

// "cannot create folder PATH: Read-only file system", or its Japanese.
QString WriterFailureText(const CStringTable& strings, const WriterFailure& failure);

// A message box of the text of `textId` under the program's caption, with the failure's line
// after it on a line of its own where the failure holds a cause (a failure without one, error
// 0, has no file to name: the text stands alone).
int WriterFailureBox(const CWinApp& app, QWidget* owner, uint32_t textId, const WriterFailure& failure,
                     unsigned type = MB_OK);
