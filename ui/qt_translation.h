#pragma once
// Qt's own texts (the file chooser, the overwrite question, the standard buttons) in the
// language of the program's string table: Qt's base translation of that language, as the
// machine's Qt installation ships it.
#include <memory>

#include "ui/string_table.h"

class QTranslator;

// The translation installed in the running application; it is taken out again when the
// object goes. Null for English, without an application object, or when the machine has no
// translation of the language.
std::unique_ptr<QTranslator> InstallQtTranslation(LanguageId language);
