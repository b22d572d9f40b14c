// Qt's own texts in the program's language: with Japanese chosen, the standard buttons of
// Qt's dialogs read in Japanese while the application object lives, and in English again
// once it is gone; English leaves them as they are.
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include "tests/common/scoped_environment.h"
#include "ui/qt_translation.h"
#include "ui/scripted_dialog_host.h"
#include "ui/win_app.h"

namespace {

constexpr StringEntry kTable[] = {{1, "One", "一"}};

QString ButtonText(QDialogButtonBox::StandardButton which)
{
    QDialogButtonBox box(which);
    return box.button(which)->text();
}

TEST(QtTranslation, AJapaneseProgramShowsQtsStandardButtonsInJapanese)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_ja.qm")))
        GTEST_SKIP() << "no Japanese translation of Qt in " << folder.toStdString() << " (scripts/setup installs it)";
    ASSERT_EQ(ButtonText(QDialogButtonBox::Cancel), QStringLiteral("Cancel"));
    CScriptedDialogHost host;
    {
        ScopedVariable forced(kLanguageVariable, "ja");
        const CWinApp app("test", kTable, host);
        ASSERT_EQ(app.Strings().Language(), LanguageId::Japanese);
        EXPECT_EQ(ButtonText(QDialogButtonBox::Cancel), QString::fromUtf8("キャンセル"));
        EXPECT_EQ(ButtonText(QDialogButtonBox::Save), QString::fromUtf8("保存"));
    }
    EXPECT_EQ(ButtonText(QDialogButtonBox::Cancel), QStringLiteral("Cancel")) << "taken out with the program";
    {
        ScopedVariable forced(kLanguageVariable, "en");
        const CWinApp app("test", kTable, host);
        EXPECT_EQ(ButtonText(QDialogButtonBox::Cancel), QStringLiteral("Cancel"));
    }
    EXPECT_EQ(InstallQtTranslation(LanguageId::English), nullptr);
}

} // namespace
