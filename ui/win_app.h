#pragma once
// The application object: the program's name, its string table in the chosen language,
// the dialog host through which everything that waits for the user goes, and the per-user
// profile that stands where the program's registry key was.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <QString>
#include <QStringList>

#include "ui/dialog_host.h"
#include "ui/string_table.h"

class CUserSettings;
struct DialogTemplate;
class QTranslator;
class QWidget;

class CWinApp {
public:
    CWinApp(std::string appName, std::span<const StringEntry> strings, IDialogHost& host,
            LanguageId language = ChooseLanguage());
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The program's life: InitInstance, then the message loop when it returns true (a
    // dialog program runs its dialog inside InitInstance and returns false), then
    // ExitInstance, whose result is the program's exit code.
    int Run();
    virtual bool InitInstance() { return true; }
    virtual int ExitInstance() { return 0; }

    const std::string& AppName() const { return appName_; }
    // The program's caption, which titles every message box that has no caption of its own;
    // the program's name until the program sets it.
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }
    // The caption that the main dialog's template gives.
    void SetCaption(const DialogTemplate& mainDialog);
    const CStringTable& Strings() const { return strings_; }
    IDialogHost& Host() const { return host_; }

    // A message box of a string-table text with the program's caption; 0 when the table has
    // no such string.
    int MessageBoxById(QWidget* owner, uint32_t textId, unsigned type = MB_OK) const;
    // The same with a caption of its own.
    int MessageBoxById(QWidget* owner, uint32_t textId, const QString& caption, unsigned type = MB_OK) const;
    int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned type = MB_OK) const;
    // A message box of a string-table text with the program's caption and, beneath the text, a
    // list that may run longer than the screen, one line per entry, in a field that scrolls.
    int MessageBoxWithList(QWidget* owner, uint32_t textId, const QStringList& list, unsigned type = MB_OK) const;

    // The profile: the program's values under the key, in the per-user settings store.
    void SetRegistryKey(std::string_view key);
    int GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) const;
    std::string GetProfileString(std::string_view section, std::string_view entry, std::string_view defaultText) const;
    bool WriteProfileInt(std::string_view section, std::string_view entry, int value) const;
    bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) const;
    const CUserSettings& Profile() const { return *profile_; }

    QWidget* m_pMainWnd = nullptr;

private:
    std::string appName_;
    QString caption_;
    CStringTable strings_;
    IDialogHost& host_;
    std::unique_ptr<CUserSettings> profile_;
    // Qt's own texts in the string table's language while the application object lives.
    std::unique_ptr<QTranslator> qtTranslation_;
};
