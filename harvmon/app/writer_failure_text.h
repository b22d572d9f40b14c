#pragma once
// What a failed write of gleanor's files could not do, in the interface's language: the step
// with its path, and the system's cause from the window layer's table of causes.
#include <QString>

#include "harvmon/writer_failure.h"

class CStringTable;

// "cannot create folder PATH: Read-only file system", or its Japanese.
QString WriterFailureText(const CStringTable& strings, const WriterFailure& failure);
