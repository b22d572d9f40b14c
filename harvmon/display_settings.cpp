/*
 * Reads and writes the small text files of a settings folder and finds the station folders and
 * type files beneath it. Readers take lines from ReadTextLines and cut them into numbered fields
 * with the binder's GetStringForCSV; writers build the whole contents in memory and hand them over
 * in one call. Writer and reader of a file must agree on field order and on the markers for empty
 * fields, so a change to one needs the same change in the other. The functions share no state, and
 * what they find goes back to the caller.
 */
#include "harvmon/display_settings.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "common/setup_dll_binder.h"
#include "harvmon/station_address.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/format.h"
#include "platform/cp932_chars.h"
#include "platform/numbers.h"
#include "platform/stdio_file.h"
#include "platform/trailing_space.h"

namespace {

// FormatItemSettingsLine puts these two markers in place of empty fields and ReadItemSettings
// takes them out again. A label whose own text is "-1" therefore reads back as empty.
constexpr const char* kEmptyLabel = "-1";
constexpr const char* kNoData = "NoData";


// A field without the blanks that may lead it.
std::string_view WithoutLeadingBlanks(std::string_view text)
{
    // The result points into the caller's text and must not outlive it; ParseStationAddresses uses
    // it up within the same expression. The npos case needs its own answer, because substr(npos)
    // would throw on a text of blanks only.
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

} // namespace

int ReadTermSetting(const std::string& folder)
{
    std::vector<std::string> lines;
    // The order of the tests matters: front() may be called only once the list is known to hold a
    // line.
    if (!ReadTextLines(folder + kTermSettingName, lines) || lines.empty() || lines.front().empty())
        return -1;
    return ParseLong32(lines.front());
}

bool WriteTermSetting(int station, const std::string& folder, std::vector<WriterFailure>* failures)
{
    // Station 7 is written as "007", which ReadTermSetting parses back from the first line.
    return WriteWholeFileKept(folder + kTermSettingName, Format("%03d\r\n", station), failures);
}

int CLastTypeMap::Get(int station) const
{
    // Set keeps at most one pair per station, so the first match is the only one.
    for (const auto& [known, type] : pairs_)
        if (known == station)
            return type;
    return -1;
}

void CLastTypeMap::Set(int station, int type)
{
    // No station, no type of it: a line "-01_..." would name none.
    if (station < 0)
        return;
    for (auto& [known, shown] : pairs_) {
        if (known == station) {
            // Changing the pair in place keeps the station's position, which WriteTypeSettings
            // turns into the order of the lines. With (1,5) and (2,7) held, Set(1, 9) gives (1,9)
            // and (2,7).
            shown = type;
            return;
        }
    }
    pairs_.emplace_back(station, type);
}

bool ReadTypeSettings(const std::string& folder, const CSetupDllBinder& binder, CLastTypeMap& map)
{
    // The folder's own types alone: none of another folder's is written back into it.
    map.Clear();
    std::vector<std::string> lines;
    if (!ReadTextLines(folder + kTypeSettingName, lines))
        return false;
    for (const std::string& line : lines) {
        if (line.empty())
            continue;
        // A line "001_0012" gives station 1 and type 12. Set drops the line if its first field
        // parses to a negative number.
        map.Set(ParseLong32(binder.GetStringForCSV(line, 1, "_")), ParseLong32(binder.GetStringForCSV(line, 2, "_")));
    }
    return true;
}

bool WriteTypeSettings(const std::string& folder, const CLastTypeMap& map, std::vector<WriterFailure>* failures)
{
    std::string contents;
    for (const auto& [station, type] : map.Pairs())
        contents += Format("%03d_%04d\r\n", station, type);
    return WriteWholeFileKept(folder + kTypeSettingName, contents, failures);
}

std::string ItemSettingsPath(const std::string& folder, int station, int type)
{
    // Station 3 and type 12 give "003_0012_itemsettng.ini". The widths are minimums, so a longer
    // number is written in full, and CopyDisplaySettings finds the files by the two underscores
    // rather than by length.
    return folder + Format("%03d_%04d_%s", station, type, kItemSettingSuffix);
}

std::string FormatItemSettingsLine(const ItemSettingsRow& row)
{
    const auto orElse = [](const std::string& text, const char* empty) { return text.empty() ? std::string(empty) : text; };
    // The order here is the field numbering 1 to 7 that ReadItemSettings uses. Only the label and
    // the two display limits get a marker when empty; module, item and colour are written as they
    // are.
    return row.module + "_" + row.item + "_" + orElse(row.label, kEmptyLabel) + "_" + row.colour + "_" +
           orElse(row.displayMin, kNoData) + "_" + orElse(row.displayMax, kNoData) + "_" +
           (row.checked ? "TRUE" : "FALSE") + "\r\r\n";
}

namespace {

// A field that ends in the lead byte of a cut two-byte character loses that byte: written back
// before a '_', the byte would take the separator for its second byte. The white space it then
// ends in goes too, exactly what the field splitter drops from a field's end (a form feed as
// much as a blank), and so on until the field ends in a whole character: so the field reads
// back as it is written.
std::string WithoutCutCharacter(std::string field)
{
    for (;;) {
        size_t last = 0;
        // The walk has to start at the front, because the second byte of a two-byte character may
        // have the value of a lead byte. In "A" followed by a whole two-byte character, `last`
        // ends at 1 and last + 1 is 2, not the size 3, so the field is kept. With only the lead
        // byte after "A", `last` is 1 and the size 2, so that byte goes.
        for (size_t at = 0; at < field.size(); at += Cp932CharLength(field, at))
            last = at;
        if (field.empty() || last + 1 != field.size() || !IsCp932LeadByte(static_cast<unsigned char>(field.back())))
            return field;
        // Each round takes off at least one byte, so the loop ends at the latest with an empty
        // field.
        field.pop_back();
        field.resize(WithoutTrailingSpace(field).size());
    }
}

} // namespace

bool ReadItemSettings(const std::string& folder, int station, int type, const CSetupDllBinder& binder,
                      std::vector<ItemSettingsRow>& rows)
{
    std::vector<std::string> lines;
    if (!ReadTextLines(ItemSettingsPath(folder, station, type), lines))
        return false;
    // The caller's rows are cleared only after the file was read, so a failed read leaves them as
    // they were. ReadTypeSettings does the opposite and empties its map first.
    rows.clear();
    for (const std::string& line : lines) {
        const auto field = [&](int number) { return WithoutCutCharacter(binder.GetStringForCSV(line, number, "_")); };
        // '\r' counts as blank here because the lines end in CR CR LF, and a CR may remain on a
        // line that is otherwise empty.
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        ItemSettingsRow row;
        row.module = field(1);
        row.item = field(2);
        row.label = field(3);
        if (row.label == kEmptyLabel)
            row.label.clear();
        row.colour = field(4);
        row.displayMin = field(5);
        if (row.displayMin == kNoData)
            row.displayMin.clear();
        row.displayMax = field(6);
        if (row.displayMax == kNoData)
            row.displayMax.clear();
        // Only the exact text "FALSE" unchecks a row. A missing field or any other text leaves it
        // checked, which is also the default of the struct.
        row.checked = field(7) != "FALSE";
        rows.push_back(std::move(row));
    }
    return true;
}

bool WriteItemSettings(const std::string& folder, int station, int type, const std::vector<ItemSettingsRow>& rows,
                       std::vector<WriterFailure>* failures)
{
    std::string contents;
    for (const ItemSettingsRow& row : rows)
        contents += FormatItemSettingsLine(row);
    return WriteWholeFileKept(ItemSettingsPath(folder, station, type), contents, failures);
}

bool CopyDisplaySettings(const std::string& destination, const std::string& source,
                         std::vector<WriterFailure>* failures)
{
    std::vector<FolderEntry> files = FindFiles(source + "*_*_" + kItemSettingSuffix);
    // Looking the name up, instead of just adding it, means that a source folder without this file
    // adds nothing to the list and causes no failure.
    for (const FolderEntry& entry : FindFiles(source + kTypeSettingName))
        files.push_back(entry);
    bool copied = true;
    for (const FolderEntry& entry : files) {
        if (entry.isFolder)
            continue;
        std::string contents;
        // The || stops after a failed read, so the destination file is not replaced with contents
        // that were never read. Once false, `copied` stays false while the loop goes on.
        if (!ReadWholeFileKept(source + entry.name, contents, failures) ||
            !WriteWholeFileKept(destination + entry.name, contents, failures))
            copied = false;
    }
    return copied;
}

std::vector<int> ListStationFolders(const std::string& folder)
{
    std::vector<int> stations;
    for (const FolderEntry& entry : FindFiles(folder + "sta*")) {
        if (!entry.isFolder)
            continue;
        // The search pattern "sta*" ensures at least three characters, so substr(3) cannot throw;
        // a folder named just "sta" gives an empty text.
        const std::optional<int> station = ParseStationNumber(std::string_view(entry.name).substr(3));
        if (!station)
            continue;
        // The limit is tested after the name, so folders that are no station's do not use up
        // places.
        if (stations.size() >= static_cast<size_t>(kMaxStationFolders))
            break;
        stations.push_back(*station);
    }
    return stations;
}

std::vector<TypeFile> ListTypeFiles(const std::string& folder, int station)
{
    std::vector<TypeFile> files;
    // The name comes back as the folder lists it, and the paths below are built from that
    // spelling, not from the one formatted here.
    const std::string stationFolder = FindListedName(folder, Format("sta%03d", station), EntryKind::Folder);
    if (stationFolder.empty())
        return files;
    const std::string prefix = folder + stationFolder + "/";
    for (const FolderEntry& entry : FindFiles(prefix + "*.inf")) {
        if (entry.isFolder)
            continue;
        // The worker names the files after their type numbers; any other file is no type.
        const std::string_view title = FileTitleOf(entry.name);
        // Nine digits give at most 999999999, which fits a 32-bit int, so the parse below cannot
        // overflow.
        if (title.empty() || title.size() > 9 || title.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        const int type = ParseLong32(title);
        // This comparison is exact, in case and in padding: for type 12 only "0012.inf" matches.
        // If "12.inf" is listed first, a later "0012.inf" replaces its path but keeps its place in
        // the list; in the other order "12.inf" changes nothing.
        const bool workerName = entry.name == Format("%04d.inf", type);
        const auto listed =
            std::find_if(files.begin(), files.end(), [type](const TypeFile& file) { return file.type == type; });
        if (listed == files.end())
            files.push_back({type, prefix + entry.name});
        else if (workerName)
            listed->path = prefix + entry.name;
    }
    return files;
}

std::string FindTypeFile(const std::string& folder, int station, int type)
{
    // The list is a temporary that the loop keeps alive, so the path can be moved out of it
    // instead of copied.
    for (TypeFile& file : ListTypeFiles(folder, station))
        if (file.type == type)
            return std::move(file.path);
    return {};
}

StationAddresses ParseStationAddresses(const std::vector<std::string>& lines, const CSetupDllBinder& binder)
{
    StationAddresses result;
    for (size_t index = 0; index < lines.size(); ++index) {
        const std::string& line = lines[index];
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        // Station and address are both parsed before either is judged, so that a bad address can
        // still be tied to its station.
        const std::optional<int> station = ParseStationNumber(WithoutLeadingBlanks(binder.GetStringForCSV(line, 1, ",")));
        const std::optional<StationAddress> address =
            ParseStationAddress(WithoutLeadingBlanks(binder.GetStringForCSV(line, 2, ",")));
        if (!station || !address) {
            // The index runs over blank lines too, so the number kept is the line's place in the
            // list as passed in.
            result.refused.push_back(static_cast<int>(index) + 1);
            if (station) {
                // A refused line undoes an earlier good one: if station 5 has a valid address and
                // a later line gives it a broken one, "5" leaves `entries` and 5 enters
                // `refusedStations`. A good line after that reverses both steps, so a station is
                // never in both.
                result.entries.erase(Format("%d", *station));
                result.refusedStations.insert(*station);
            }
            continue;
        }
        const StationAddress& bytes = *address;
        result.refusedStations.erase(*station);
        // The key is made from the parsed number, not from the text of the line, so the spelling
        // in the file does not matter. The map sorts keys as text, which puts "10" before "2".
        result.entries[Format("%d", *station)] = Format("%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    return result;
}
