#pragma once
// A path field: a line field that shows a file or folder name and gives back the name's own
// bytes. The field keeps the bytes it was set from with the text it showed for them, so a name
// that is not UTF-8 (one written in code page 932 on another system) opens the same entry
// again; nothing is looked up on disk and nothing is kept beyond the field.
//
// Read back, the field gives:
// - the bytes it was set from, while it shows the text they showed;
// - those bytes followed by the UTF-8 of what was typed after that text, when the text was
//   only added to (a subfolder "/sub" typed after a chosen folder);
// - otherwise the text's own bytes (TypedFileName): a name typed is new and UTF-8.
#include <string>
#include <string_view>

#include <QString>

class QLineEdit;

// Shows the name (FileNameToScreen) and keeps its bytes.
void SetPathText(QLineEdit* field, std::string_view name);
// Shows a text that is no name's bytes: it reads back as typed.
void SetFieldText(QLineEdit* field, const QString& text);
// The name the field holds, by the rules above.
std::string PathText(const QLineEdit* field);
