#include "loader/settings_save.h"

#include "link/rda410sp_ini.h"
#include "loader/loader_strings.h"
#include "loader/project_files.h"
#include "platform/settings_rewrite.h"
#include "ui/window_message_sink.h"

bool SaveLoaderSettings(const CWinApp& app, QWidget* owner, const std::function<bool(CRda410spIni&)>& write)
{
    SettingsWriteFailure failure;
    if (WriteSettingsTogether<CRda410spIni>(RDA410SP_INI_NAME, write, &failure))
        return true;
    // A key the file refuses has no file cause: the text is told alone.
    const FileFailure told = failure.error == 0
                                 ? FileFailure{}
                                 : FileFailure{failure.read ? IDS_FILE_READ : IDS_FILE_WRITE, failure.path, failure.error};
    MessageBoxAfterFailure(app, owner, IDS_OPT_SAVE_FAILED, told, MB_ICONEXCLAMATION);
    return false;
}
