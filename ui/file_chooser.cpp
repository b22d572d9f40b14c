#include "ui/file_chooser.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/name_chars.h"
#include "platform/wildcard.h"
#include "ui/failure_cause.h"
#include "ui/layer_strings.h"
#include "ui/path_field.h"
#include "ui/screen_text.h"

namespace {

// A row holds its entry's name as the file system's bytes, and whether it is a folder.
constexpr int kNameRole = Qt::UserRole;
constexpr int kFolderRole = Qt::UserRole + 1;

// The chooser's own words are the ones Qt's file chooser uses, so Qt's translation of the
// program's language gives them.
QString ChooserText(const char* text)
{
    return QCoreApplication::translate("QFileDialog", text);
}

std::string RowName(const QListWidgetItem* row)
{
    const QByteArray bytes = row->data(kNameRole).toByteArray();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool IsFolderRow(const QListWidgetItem* row)
{
    return row->data(kFolderRole).toBool();
}

// Every look into a name goes by its characters (a byte of one character is never taken for
// a '/' or a '.' of the name).
bool IsAbsolutePath(std::string_view path)
{
    return FindInName(path, "/") == 0;
}

// A name the listing leaves out, as the file system's own listings do.
bool IsHiddenName(std::string_view name)
{
    return FindInName(name, ".") == 0;
}

bool HasExtension(std::string_view path)
{
    return FindInName(FileNameOf(path), ".") != std::string_view::npos;
}

// The path with "." and ".." taken out and a trailing '/'; relative to the working folder
// when it does not start at the root.
std::string FolderPath(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path full(path);
    if (full.is_relative()) {
        std::error_code error;
        full = fs::current_path(error) / full;
    }
    std::string normal = full.lexically_normal().string();
    if (normal.empty() || !FileNameOf(normal).empty())
        normal += '/';
    return normal;
}

// The working folder, where a file chooser starts.
std::string WorkingFolder()
{
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    return error ? std::string("/") : FolderPath(folder);
}

} // namespace

std::vector<FileTypeFilter> ParseFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    std::vector<FileTypeFilter> types;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FileTypeFilter type{parts[i], {}};
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            type.patterns.push_back(TypedFileName(pattern.trimmed()));
        types.push_back(std::move(type));
    }
    return types;
}

CFileChooser::CFileChooser(const FileDialogRequest& request, QWidget* owner, LanguageId language,
                           const std::string& startFolder)
    : QDialog(owner), folderChooser_(false), language_(language), file_(request), types_(ParseFileFilter(request.filter))
{
    const QString title = !request.title.isEmpty() ? request.title
                          : request.save           ? ChooserText("Save As")
                                                   : ChooserText("Open");
    Build(title, request.save ? ChooserText("&Save") : ChooserText("&Open"));
    nameField_->setText(request.defaultFileName);
    if (startFolder.empty() || !GoTo(startFolder))
        GoTo(WorkingFolder());
}

CFileChooser::CFileChooser(const FolderDialogRequest& request, QWidget* owner, LanguageId language,
                           const std::string& startFolder)
    : QDialog(owner), folderChooser_(true), language_(language), includeFiles_(request.includeFiles)
{
    Build(request.title.isEmpty() ? ChooserText("Find Directory") : request.title, ChooserText("&Choose"));
    for (const std::string& start : {request.initialFolder, startFolder})
        if (!start.empty() && GoTo(start))
            return;
    GoTo(WorkingFolder());
}

std::string CFileChooser::FolderToStartIn() const
{
    return folderChooser_ ? folder_ : FolderOf(chosen_);
}

void CFileChooser::Build(const QString& title, const QString& acceptText)
{
    setWindowTitle(title);
    auto* grid = new QGridLayout(this);

    grid->addWidget(new QLabel(ChooserText("Look in:"), this), 0, 0);
    folderField_ = new QLineEdit(this);
    folderField_->setObjectName(QStringLiteral("folder"));
    grid->addWidget(folderField_, 0, 1);
    up_ = new QToolButton(this);
    up_->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    up_->setToolTip(ChooserText("Parent Directory"));
    grid->addWidget(up_, 0, 2);
    connect(up_, &QToolButton::clicked, this, [this] {
        // The folder above the one the folder field holds, as every button of the chooser takes it.
        const std::string parent = FolderPath(FieldFolder() + "/..");
        GoToOrTell(parent, FileNameToScreen(parent));
    });

    entries_ = new QListWidget(this);
    entries_->setObjectName(QStringLiteral("entries"));
    entries_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->addWidget(entries_, 1, 0, 1, 3);
    connect(entries_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = entries_->selectedItems();
        OnRowChanged(selected.isEmpty() ? nullptr : selected.front());
    });
    connect(entries_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* row) {
        // A folder chooser takes a folder by Enter or its button; a double click opens it.
        if (IsFolderRow(row))
            OpenRow(row);
        else if (!folderChooser_)
            ActOnRow(row);
    });

    int row = 2;
    if (!folderChooser_) {
        auto* nameLabel = new QLabel(ChooserText("File &name:"), this);
        nameField_ = new QLineEdit(this);
        nameField_->setObjectName(QStringLiteral("name"));
        nameLabel->setBuddy(nameField_);
        grid->addWidget(nameLabel, row, 0);
        grid->addWidget(nameField_, row++, 1, 1, 2);
        grid->addWidget(new QLabel(ChooserText("Files of type:"), this), row, 0);
        typeBox_ = new QComboBox(this);
        typeBox_->setObjectName(QStringLiteral("types"));
        for (const FileTypeFilter& type : types_)
            typeBox_->addItem(type.text);
        grid->addWidget(typeBox_, row++, 1, 1, 2);
        connect(typeBox_, &QComboBox::currentIndexChanged, this, [this] { Relist(); });
    }

    auto* buttons = new QDialogButtonBox(this);
    accept_ = buttons->addButton(acceptText, QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(QDialogButtonBox::Cancel);
    accept_->setDefault(true);
    grid->addWidget(buttons, row, 0, 1, 3);
    // The accept button checks the choice first; Cancel, Esc and the close box end at once.
    connect(accept_, &QPushButton::clicked, this, [this] { OnAccept(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    resize(560, 400);
    if (nameField_)
        nameField_->setFocus();
    else
        entries_->setFocus();
}

bool CFileChooser::GoTo(const std::string& folder)
{
    const std::string path = FolderPath(folder);
    std::vector<FolderEntry> listed;
    if (!ListFolder(path, listed))
        return false; // errno as ListFolder left it
    // The bytes a row put into the name field are that listing's: in another folder the name
    // is the text it shows, as a name typed.
    if (nameField_ && path != folder_)
        SetFieldText(nameField_, nameField_->text());
    folder_ = path;
    SetPathText(folderField_, folder_);
    Relist();
    return true;
}

bool CFileChooser::Shows(const std::string& name) const
{
    if (folderChooser_)
        return includeFiles_;
    const int type = typeBox_->currentIndex();
    if (type < 0 || static_cast<size_t>(type) >= types_.size())
        return true;
    for (const std::string& pattern : types_[static_cast<size_t>(type)].patterns)
        if (MatchWildcard(pattern, name))
            return true;
    return false;
}

void CFileChooser::Relist()
{
    std::vector<FolderEntry> listed;
    ListFolder(folder_, listed);
    entries_->clear();
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    // Folders first, then files, each in the listing's order; hidden entries are left out.
    for (const bool folders : {true, false}) {
        for (const FolderEntry& entry : listed) {
            if (entry.isFolder != folders || IsHiddenName(entry.name) || (!folders && !Shows(entry.name)))
                continue;
            auto* row = new QListWidgetItem(folders ? folderIcon : fileIcon, FileNameToScreen(entry.name), entries_);
            row->setData(kNameRole, QByteArray(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
            row->setData(kFolderRole, folders);
            // Only a folder can be chosen in a folder chooser.
            if (folderChooser_ && !folders)
                row->setFlags(Qt::ItemIsEnabled);
        }
    }
}

QListWidgetItem* CFileChooser::Row(std::string_view name) const
{
    for (int i = 0; i < entries_->count(); ++i)
        if (RowName(entries_->item(i)) == name)
            return entries_->item(i);
    return nullptr;
}

void CFileChooser::OnRowChanged(QListWidgetItem* row)
{
    // A selected file's row gives its name to the name field, as the name the chooser will open:
    // the row's own bytes while the field shows it unchanged.
    if (row && nameField_ && !IsFolderRow(row))
        SetPathText(nameField_, RowName(row));
}

void CFileChooser::ActOnRow(QListWidgetItem* row)
{
    // The row is the listed folder's entry, whatever was typed into the fields since: the
    // folder field shows that folder again and, for a file, the name field the row's name, as
    // the ones acted on.
    SetPathText(folderField_, folder_);
    if (nameField_ && !IsFolderRow(row))
        SetPathText(nameField_, RowName(row));
    OnAccept();
}

void CFileChooser::OpenRow(QListWidgetItem* row)
{
    const std::string folder = folder_ + RowName(row);
    GoToOrTell(folder, FileNameToScreen(folder));
}

bool CFileChooser::GoToOrTell(const std::string& folder, const QString& shown)
{
    if (GoTo(folder))
        return true;
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR)
        Warn(ChooserText("%1\nDirectory not found.\nPlease verify the correct directory name was given.").arg(shown));
    else
        Warn(LayerStrings(language_).Text(IDS_LAYER_FOLDER_NOT_OPENED).arg(shown) + QStringLiteral(": ") +
             FailureCause(error, language_));
    SetPathText(folderField_, folder_);
    return false;
}

std::string CFileChooser::FieldFolder() const
{
    const std::string typed = PathText(folderField_);
    return IsAbsolutePath(typed) ? typed : folder_ + typed;
}

void CFileChooser::GoToTyped()
{
    GoToOrTell(FieldFolder(), folderField_->text());
}

bool CFileChooser::GoToFieldFolder()
{
    const std::string folder = FieldFolder();
    return FolderPath(folder) == folder_ || GoToOrTell(folder, folderField_->text());
}

void CFileChooser::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))) {
        QDialog::keyPressEvent(event);
        return;
    }
    // The list and the line fields pass Enter on to the window; it acts on what has the focus.
    event->accept();
    QWidget* focus = focusWidget();
    if (focus == folderField_) {
        GoToTyped();
        return;
    }
    // Enter on the list with a row selected acts on that row, as a double click does, but that
    // a folder chooser takes the folder where a file chooser opens it.
    QListWidgetItem* row = entries_->currentItem();
    if (focus == entries_ && row && row->isSelected()) {
        if (IsFolderRow(row) && !folderChooser_)
            OpenRow(row);
        else
            ActOnRow(row);
        return;
    }
    OnAccept();
}

void CFileChooser::OnAccept()
{
    // The folder field holds the folder acted on: one typed there and not listed yet is listed
    // first, and one that cannot be listed is told as Enter in the field tells it, the chooser
    // left open. A row selected in the folder listed before is no longer listed then.
    if (!GoToFieldFolder())
        return;
    if (folderChooser_)
        AcceptFolder();
    else
        AcceptFile();
}

void CFileChooser::AcceptFolder()
{
    const QListWidgetItem* row = entries_->currentItem();
    if (row && row->isSelected() && IsFolderRow(row))
        chosen_ = folder_ + RowName(row);
    else // the listed folder without the '/' that ends it, the root as it stands
        chosen_ = folder_.size() > 1 ? folder_.substr(0, folder_.size() - 1) : folder_;
    accept();
}

void CFileChooser::AcceptFile()
{
    if (nameField_->text().isEmpty()) {
        QListWidgetItem* row = entries_->currentItem();
        if (row && row->isSelected() && IsFolderRow(row))
            OpenRow(row);
        return;
    }
    std::string path = TypedPath();
    // A folder's name lists that folder, and one that cannot be listed is told as the folder
    // field tells it.
    if (FolderExists(path)) {
        if (GoToOrTell(path, FileNameToScreen(path)))
            nameField_->clear();
        return;
    }
    // A name without an extension takes the default one; an open chooser keeps a file that
    // exists under the name as typed.
    if (!file_.defaultExtension.isEmpty() && !HasExtension(path) &&
        (file_.save || !FileExists(path)))
        path += "." + TypedFileName(file_.defaultExtension);
    const std::string folder = FolderOf(path);
    if ((file_.save || (file_.flags & OFN_PATHMUSTEXIST)) && !FolderExists(folder)) {
        Warn(ChooserText("%1\nDirectory not found.\nPlease verify the correct directory name was given.")
                 .arg(FileNameToScreen(folder)));
        return;
    }
    // Anything of that name that is no folder exists: a pipe or a device is the program's to
    // refuse as it refuses any file it cannot take, not one that is not there.
    std::error_code existence;
    if (!file_.save && (file_.flags & OFN_FILEMUSTEXIST) &&
        !std::filesystem::exists(std::filesystem::path(path), existence)) {
        Warn(ChooserText("%1\nFile not found.\nPlease verify the correct file name was given.")
                 .arg(FileNameToScreen(FileNameOf(path))));
        return;
    }
    if (file_.save && (file_.flags & OFN_OVERWRITEPROMPT) && FileExists(path)) {
        const QString question = ChooserText("%1 already exists.\nDo you want to replace it?");
        // The whole path, so that the question shows which folder the file is replaced in.
        if (QMessageBox::warning(this, windowTitle(), question.arg(FileNameToScreen(path)),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    chosen_ = path;
    accept();
}

std::string CFileChooser::TypedPath() const
{
    const std::string name = PathText(nameField_);
    return IsAbsolutePath(name) ? name : folder_ + name;
}

void CFileChooser::Warn(const QString& text)
{
    QMessageBox::warning(this, windowTitle(), text);
}
