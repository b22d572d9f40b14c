#pragma once
// A path field: a line field that shows a file or folder name and gives back the name's own
// bytes. The field keeps the bytes it was set from, so a name that is not UTF-8 (one written
// in code page 932 on another system) opens the same entry again; nothing is looked up on disk
// and nothing is kept beyond the field.
//
// Read back, the field gives its path name by name (the parts between its '/'):
// - a name that the edits left as it was shows as it did and gives the bytes it was set from,
//   wherever the edit was made: a name before it or after it changed, one taken out or put in,
//   the closing '/' removed or a subfolder "/sub" typed after a chosen folder;
// - a name typed, or one changed in any character, is new: its text's own bytes
//   (TypedFileName), UTF-8.
// The names kept are the most, in their order, that the text shows as they were set.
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
