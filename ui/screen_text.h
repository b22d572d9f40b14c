#pragma once
// Where the 8-bit texts of the programs (code page 932) meet the screen's Unicode. Outside
// this layer no text crosses between std::string and QString another way: a text goes
// through the code page 932 calls, a file-system name through the file-name calls, a number
// typed into an edit through the number calls below.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QString>
#include <QUrl>

// The text as the screen shows it. A byte that code page 932 does not define shows as
// U+FFFD instead of losing the rest of the text.
QString Cp932ToScreen(std::string_view cp932);

// Typed text back in code page 932; nullopt when it holds a character that code page 932
// cannot hold.
std::optional<std::string> ScreenToCp932(const QString& text);
// Shown text back in code page 932 where it cannot be refused (a row that is kept or saved
// whole): each character that code page 932 cannot hold becomes '?'.
std::string ScreenToCp932Replacing(const QString& text);

// A number typed into an edit or shown in a list, read as the platform reads stored numbers:
// as atol reads it (ParseLong32), and as a field of decimal digits alone whose number is at
// most upper (ParseDigitsUpTo; nullopt for anything else).
int32_t ParseScreenLong32(const QString& text);
std::optional<int64_t> ParseScreenDigitsUpTo(const QString& text, int64_t upper);

// A file or folder name as the file system holds its bytes, as the screen shows it; and the
// shown name back in the file system's bytes. Names are never code page 932 text: they stay
// the bytes the system gave, so that a name chosen or typed opens the same file again.
//
// Each part of a path (between its '/') shows on its own: a part that is well-formed UTF-8
// throughout shows as its UTF-8 text; any other (a name written in code page 932 on another
// system) as its code page 932 characters, and each byte that begins no character there as a
// character of its own (a lone surrogate, U+DC00 plus the byte, drawn as a replacement mark)
// that turns back into that byte. No second byte of a character shows as a letter, '\' or '_'.
//
// Back: a typed name is new, and its bytes are its UTF-8, each stand-in turned into its byte.
// A shown name gives its own bytes back only where they were kept with it: a chooser's row, a
// path field (ui/path_field.h).
QString FileNameToScreen(std::string_view name);
std::string TypedFileName(const QString& text);
// The name as a file URL for other programs (a drag): its bytes, percent-encoded.
QUrl FileNameToUrl(std::string_view name);

// The text as UTF-8 for standard error, where no window is left to show it.
std::string ScreenToConsole(const QString& text);

// A multi-line edit holds its lines with CR LF between them, as the texts set into it do;
// the screen breaks lines at LF alone.
QString CrLfToScreenLines(const QString& text);
QString ScreenLinesToCrLf(const QString& text);
