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
    // A key the file refuses has no file cause: the text is told alone. A write is told as
    // every replace of a file is: the folder, where it takes no new file, else the file.
    FileFailure told;
    if (failure.error != 0)
        told = failure.read ? FileFailure{IDS_FILE_READ, failure.path, failure.error}
                            : ReplaceFailure(failure.path, failure.error);
    MessageBoxAfterFailure(app, owner, IDS_OPT_SAVE_FAILED, told, MB_ICONEXCLAMATION);
    return false;
}
