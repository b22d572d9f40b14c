/*
 * Ties a program's start and end, message boxes and stored values to one object. The message box
 * methods each fill a MessageBoxRequest and return the host's answer; they differ in where text
 * and caption come from. The profile methods forward to a single CUserSettings object, which
 * SetRegistryKey replaces. The host and the string entries are only referred to, so they must
 * outlive this object.
 */
#include "ui/win_app.h"

#include <QApplication>
#include <QTranslator>

#include "platform/user_settings.h"
#include "ui/dialog_template.h"
#include "ui/qt_translation.h"

// caption_ and profile_ read appName_, not the moved-from parameter, so appName_ must stay
// declared before them.
CWinApp::CWinApp(std::string appName, std::span<const StringEntry> strings, IDialogHost& host, LanguageId language)
    : appName_(std::move(appName)), caption_(QString::fromStdString(appName_)), strings_(strings, language), host_(host),
      profile_(std::make_unique<CUserSettings>("", appName_)), qtTranslation_(InstallQtTranslation(language))
{
}

// Defined here because the unique_ptr members need the complete CUserSettings and QTranslator
// types, which the header only declares.
CWinApp::~CWinApp() = default;

void CWinApp::SetCaption(const DialogTemplate& mainDialog)
{
    caption_ = QString::fromUtf8(mainDialog.caption);
}

int CWinApp::Run()
{
    if (InitInstance())
        QApplication::exec();
    // ExitInstance runs whether or not the message loop did, and its result, not exec's, is
    // returned.
    return ExitInstance();
}

int CWinApp::MessageBoxById(QWidget* owner, uint32_t textId, unsigned type) const
{
    return MessageBoxById(owner, textId, caption_, type);
}

int CWinApp::MessageBoxById(QWidget* owner, uint32_t textId, const QString& caption, unsigned type) const
{
    QString text;
    // A missing text returns 0 without asking the host, so no box appears.
    if (!strings_.Load(textId, text))
        return 0;
    MessageBoxRequest request;
    request.owner = owner;
    request.text = text;
    request.caption = caption;
    request.type = type;
    request.textId = textId;
    return host_.MessageBox(request);
}

int CWinApp::MessageBoxWithList(QWidget* owner, uint32_t textId, const QStringList& list, unsigned type) const
{
    MessageBoxRequest request;
    request.owner = owner;
    // Unlike MessageBoxById, a missing text doesn't stop the box: it is shown with the list and an
    // empty text.
    request.text = strings_.Text(textId);
    request.list = list.join(QLatin1Char('\n'));
    request.caption = caption_;
    request.type = type;
    request.textId = textId;
    return host_.MessageBox(request);
}

int CWinApp::MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned type) const
{
    MessageBoxRequest request;
    request.owner = owner;
    request.text = text;
    request.caption = caption;
    request.type = type;
    return host_.MessageBox(request);
}

// Destroys the previous settings object, so a reference obtained earlier from Profile() is no
// longer valid.
void CWinApp::SetRegistryKey(std::string_view key)
{
    profile_ = std::make_unique<CUserSettings>(key, appName_);
}

// The default serves only when the read yields no value; a stored 0 is returned as 0.
int CWinApp::GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) const
{
    return profile_->ReadInt(section, entry).value_or(defaultValue);
}

std::string CWinApp::GetProfileString(std::string_view section, std::string_view entry,
                                      std::string_view defaultText) const
{
    return profile_->ReadString(section, entry).value_or(std::string(defaultText));
}

bool CWinApp::WriteProfileInt(std::string_view section, std::string_view entry, int value) const
{
    return profile_->WriteInt(section, entry, value);
}

bool CWinApp::WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) const
{
    return profile_->WriteString(section, entry, value);
}
