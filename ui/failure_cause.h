#pragma once
// Why a call of the system failed, told in the interface's language. One table of the causes
// the programs meet serves every program; a cause outside it is told by its number, never in
// the system's own words, which are English whatever the interface's language.
#include <cstdint>
#include <string_view>

#include <QString>

#include "common/message_sink.h"
#include "ui/string_table.h"

// The cause of a system error number (an errno value): "No space left on device", or for a
// cause the table does not hold, "The system reported error 140"; like every cause, without a
// full stop, so that the text that tells it ends its sentence once.
QString FailureCause(int error, LanguageId language);

// What could not be done to which file, and why: the text of `actionId`, which takes the name
// as %1, with the name as the file system holds it, then ": " and the cause, all in the
// table's language. "cannot write /data/0001.typ: No space left on device".
QString FileFailureText(const CStringTable& strings, uint32_t actionId, std::string_view path, int error);

// The text of `textId` as a message shows it after a file failure: the failure, when it names
// an action, worded by FileFailureText on a line of its own in front of the text.
QString TextAfterFailure(const CStringTable& strings, uint32_t textId, const FileFailure& failure);
