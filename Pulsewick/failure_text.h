#pragma once
// How Pulsewick tells a failure whose cause is known: the message of the string table, then
// on a line of its own the file or port it concerns and why, in the interface's language.
#include <cstdint>
#include <string_view>

#include <QString>

#include "Pulsewick/port_failure.h"
#include "Pulsewick/setting_file.h"

class CStringTable;
class CWinApp;
class QWidget;

// Why the port could not be opened: a system cause from the table of causes the programs
// share, a cause of the serial line from Pulsewick's own strings; empty when none is known.
QString PortFailureCause(const CStringTable& strings, const PortOpenFailure& failure);

// Why a settings file could not be loaded, in the same manner.
QString SettingReadFailureCause(const CStringTable& strings, const SettingReadFailure& failure);

// The message box of `textId`, with "name: cause" below its text unless the cause is empty.
// The name is shown as the file system holds its bytes.
int MessageBoxWithCause(const CWinApp& app, QWidget* owner, uint32_t textId, std::string_view name,
                        const QString& cause);
