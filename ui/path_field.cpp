#include "ui/path_field.h"

#include <algorithm>
#include <vector>

#include <QByteArray>
#include <QLineEdit>
#include <QStringList>
#include <QVariant>

#include "platform/name_chars.h"
#include "ui/screen_text.h"

namespace {

// The bytes of the name the field was set from, as a property of the field.
constexpr const char* kPathBytes = "rdaPathBytes";

// The names of a path between its '/', walked by characters; as many as the text that
// FileNameToScreen shows for the path has parts.
std::vector<std::string_view> NamesOf(std::string_view path)
{
    std::vector<std::string_view> names;
    for (size_t start = 0;;) {
        const size_t slash = FindInName(path, "/", start);
        if (slash == std::string_view::npos) {
            names.push_back(path.substr(start));
            return names;
        }
        names.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
}

} // namespace

void SetPathText(QLineEdit* field, std::string_view name)
{
    field->setProperty(kPathBytes, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    field->setText(FileNameToScreen(name));
}

void SetFieldText(QLineEdit* field, const QString& text)
{
    field->setProperty(kPathBytes, QVariant());
    field->setText(text);
}

std::string PathText(const QLineEdit* field)
{
    const QString text = field->text();
    const QVariant property = field->property(kPathBytes);
    if (!property.isValid())
        return TypedFileName(text);
    const QByteArray bytes = property.toByteArray();
    const std::vector<std::string_view> kept = NamesOf(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    std::vector<QString> keptShown;
    keptShown.reserve(kept.size());
    for (const std::string_view name : kept)
        keptShown.push_back(FileNameToScreen(name));
    const QStringList shown = text.split(QLatin1Char('/'));

    // The names kept: the longest run of the names set, in their order, that the text still
    // shows. common[i][j] counts those of the names set from i on within the text's from j on.
    const size_t rows = kept.size();
    const size_t columns = static_cast<size_t>(shown.size());
    std::vector<size_t> common((rows + 1) * (columns + 1), 0);
    const auto at = [&](size_t i, size_t j) -> size_t& { return common[i * (columns + 1) + j]; };
    for (size_t i = rows; i-- > 0;)
        for (size_t j = columns; j-- > 0;)
            at(i, j) = keptShown[i] == shown[static_cast<qsizetype>(j)] ? at(i + 1, j + 1) + 1
                                                                          : std::max(at(i + 1, j), at(i, j + 1));

    std::string path;
    for (size_t i = 0, j = 0; j < columns; ++j) {
        if (j > 0)
            path += '/';
        const QString& name = shown[static_cast<qsizetype>(j)];
        // Past the names set that the text no longer shows.
        while (i < rows && keptShown[i] != name && at(i + 1, j) >= at(i, j))
            ++i;
        if (i < rows && keptShown[i] == name) {
            path += kept[i++];
            continue;
        }
        path += TypedFileName(name); // typed, or changed
    }
    return path;
}
