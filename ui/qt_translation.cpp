/*
 * Gives a Japanese program Qt's own texts in Japanese; the returned pointer owns the translator,
 * so dropping it ends the translation.
 */
#include "ui/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

std::unique_ptr<QTranslator> InstallQtTranslation(LanguageId language)
{
    if (language != LanguageId::Japanese || !QCoreApplication::instance())
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    // If either step fails, the translator is destroyed on return.
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    // The translator's destructor takes it out of the application.
    return translator;
}
