#pragma once
// What a failed write of the result writer could not do, in the interface's language: the
// step with its path, and the system's cause.
#include <QString>

#include "harvmon/result_writer.h"

class CStringTable;

// "cannot create folder PATH: Read-only file system", or its Japanese.
QString WriterFailureText(const CStringTable& strings, const WriterFailure& failure);
// The cause of an errno: the string table's text for the causes a write meets, else the
// system's own.
QString FileErrorText(const CStringTable& strings, int error);
