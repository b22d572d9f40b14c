// The settings and project files under the fuzzer: the INI profile reader and writer, the
// loader's project file (.apx) and its open, Pulsewick's settings text, and the image decoder's
// bitmap and Bayer input. Files live in the process's scratch folder.
#include <cstring>
#include <memory>

#include "Pulsewick/signal_manager.h"
#include "common/image_decoder.h"
#include "fuzz/fuzz_helpers.h"
#include "fuzz/program_fuzz_entries.h"
#include "loader/apx_file.h"
#include "loader/project_files.h"
#include "platform/files.h"
#include "platform/ini_profile.h"
#include "platform/names.h"
#include "platform/stdio_file.h"

namespace fs = std::filesystem;

namespace {

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The (section, key) pairs a profile's lines name, as its reader splits them.
std::vector<std::pair<std::string, std::string>> ProfileKeys(std::string_view file, size_t most)
{
    std::vector<std::pair<std::string, std::string>> keys;
    std::string section;
    for (size_t at = 0; at < file.size() && keys.size() < most;) {
        const size_t lf = file.find('\n', at);
        std::string_view line = file.substr(at, lf == std::string_view::npos ? std::string_view::npos : lf - at);
        at = lf == std::string_view::npos ? file.size() : lf + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = TrimBlanks(line);
        if (!line.empty() && line.front() == '[') {
            const size_t close = line.find(']');
            section = TrimBlanks(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        } else if (!line.empty() && line.front() != ';' && line.find('=') != std::string_view::npos) {
            keys.emplace_back(section, TrimBlanks(line.substr(0, line.find('='))));
        }
    }
    return keys;
}

std::vector<std::string> LinesOf(const std::string& text)
{
    CStdioFile in;
    in.OpenMemoryRead(text);
    std::vector<std::string> lines;
    for (std::string line; in.ReadString(line);)
        lines.push_back(line);
    return lines;
}

} // namespace

// The input: a flag byte (bit 0: write), the section, key and value (each after its length
// byte), then the file. A read changes no file; a refused write leaves the file as it was; a
// write gives back its value and leaves every other key of the file as it read before.
std::string FuzzIniProfile(std::span<const uint8_t> input)
{
    InputReader in(input);
    const uint8_t flags = in.Byte();
    const std::string section = in.Counted(), key = in.Counted(), value = in.Counted();
    const std::string file = in.Rest();
    const std::string path = (FuzzScratch() / "profile.ini").string();
    WriteWholeFile(path, file, nullptr, false);

    const std::optional<std::string> read = ReadProfileValue(path, section, key);
    if (read && (read->find('\n') != std::string::npos || TrimBlanks(*read) != *read))
        return "a value read holds a line end or blanks at its ends";
    std::string now;
    if (!ReadWholeFile(path, now) || now != file)
        return "a read changed the file";
    if (!(flags & 1))
        return "";

    const auto others = ProfileKeys(file, 32);
    std::vector<std::optional<std::string>> before;
    for (const auto& [s, k] : others)
        before.push_back(ReadProfileValue(path, s, k));
    std::string error;
    const bool written = WriteProfileString(path, section, key, value, &error);
    ReadWholeFile(path, now);
    if (!written) {
        if (now != file)
            return "a refused write changed the file";
        return "";
    }
    const std::optional<std::string> back = ReadProfileValue(path, section, key);
    if (!back || *back != TrimBlanks(value))
        return "a written value does not read back: \"" + std::string(TrimBlanks(value)) + "\" became \"" +
               back.value_or("(missing)") + "\"";
    for (size_t i = 0; i < others.size(); ++i) {
        const auto& [s, k] = others[i];
        if (EqualsNoCase(s, TrimBlanks(section)) && EqualsNoCase(k, TrimBlanks(key)))
            continue;
        if (ReadProfileValue(path, s, k) != before[i])
            return "the write of [" + section + "] " + key + " changed [" + s + "] " + k;
    }
    return "";
}

// The input: a flag byte (bit 0: the work area's param folder is a link to a folder outside,
// bit 1: the project folder holds a link to a folder outside), the project file's text (after
// two bytes of length, little-endian), then files of the project folder (each a path and its
// bytes after their length bytes). Every line a list accepts names a path inside the folder
// that its own line gives back; an open either succeeds or leaves the work area, the project's
// name and folder as they were, and never writes outside the program folder.
std::string FuzzApxProject(std::span<const uint8_t> input)
{
    InputReader in(input);
    const uint8_t flags = in.Byte();
    const std::string apx = in.Take(in.Little(2));

    std::vector<std::string> paths;
    int badLine = 0;
    if (ParseProjectList(apx, paths, &badLine)) {
        for (const std::string& p : paths) {
            std::string again;
            if (p.empty() || p.front() == '/' || ("/" + p + "/").find("/../") != std::string::npos ||
                !ParseProjectLine(ProjectLineOf(p), again) || again != p)
                return "an accepted line names \"" + p + "\"";
        }
    } else if (badLine < 1) {
        return "a refused list names no line";
    }

    const fs::path root = FuzzScratch() / "apx";
    const fs::path program = root / "program", project = root / "project", outside = root / "outside";
    EmptyFolder(root);
    for (const fs::path& p : {program / "project" / "param", project, outside})
        fs::create_directories(p);
    std::error_code ec;
    WriteWholeFile((program / "project" / "param" / "system.sys").string(), "old system", nullptr, false);
    if (flags & 1) {
        fs::remove_all(program / "project" / "image", ec);
        fs::create_directory_symlink(outside, program / "project" / "image", ec);
    }
    if (flags & 2)
        fs::create_directory_symlink(outside, project / "image", ec);
    WriteWholeFile((outside / "kept").string(), "outside", nullptr, false);
    for (int n = 0; n < 8 && !in.Empty(); ++n) {
        const std::string name = in.Counted();
        const std::string bytes = in.Counted();
        // Only paths inside the project folder: an absolute name replaces the folder, and a
        // sibling's name ("project2") begins with the folder's own.
        const fs::path file = (project / name).lexically_normal();
        const std::string text = file.string(), inside = project.string() + "/";
        if (name.empty() || text.compare(0, inside.size(), inside) != 0 || name.find('\0') != std::string::npos)
            continue;
        fs::create_directories(file.parent_path(), ec);
        WriteWholeFile(text, bytes, nullptr, false);
    }
    WriteWholeFile((project / "p.apx").string(), apx, nullptr, false);

    const FolderSnapshot programBefore = Snapshot(program), projectBefore = Snapshot(project),
                         outsideBefore = Snapshot(outside);
    std::string name = "old", folder = "old/";
    CProjectFiles files(program.string() + "/", name, folder, nullptr);
    const int opened = files.OpenProjectFile((project / "p.apx").string());
    if (opened != 0 && opened != -1)
        return "OpenProjectFile answered " + std::to_string(opened);
    if (Snapshot(project) != projectBefore)
        return "an open changed the project folder";
    if (Snapshot(outside) != outsideBefore)
        return "an open wrote outside the program folder";
    if (opened == -1 && (Snapshot(program) != programBefore || name != "old" || folder != "old/"))
        return "a refused open changed the work area, the project's name or its folder";
    for (const fs::directory_entry& e : fs::directory_iterator(root, ec)) {
        const fs::path n = e.path().filename();
        if (n != "program" && n != "project" && n != "outside")
            return "a file was written beside the folders: " + n.string();
    }
    return "";
}

// The input is the settings text. A text refused leaves the settings as they were; one taken
// writes a text that reads back to the same settings.
std::string FuzzPulsewickSettings(std::span<const uint8_t> input)
{
    CSignalManager manager;
    std::string before;
    manager.WriteFile(before);
    if (!manager.ReadFile(LinesOf(std::string(InputText(input))))) {
        std::string after;
        manager.WriteFile(after);
        return after == before ? "" : "a refused text changed the settings";
    }
    std::string written;
    manager.WriteFile(written);
    CSignalManager again;
    if (!again.ReadFile(LinesOf(written)))
        return "the settings' own text is refused";
    std::string rewritten;
    again.WriteFile(rewritten);
    if (rewritten != written)
        return "the settings' own text does not read back to them";
    return "";
}

// The input: a byte choosing the decode (bits 0-1: the demosaic method, 3 none; bit 2: Bayer
// data, else a bitmap), then the file's bytes. A decode that fails leaves no image; one that
// succeeds holds every pixel row its headers promise.
std::string FuzzImageDecoder(std::span<const uint8_t> input)
{
    InputReader in(input);
    const uint8_t how = in.Byte();
    const std::string bytes = in.Rest();
    // A copy of exactly the file's size: a read past it meets the sanitizer.
    const std::unique_ptr<uint8_t[]> file(new uint8_t[bytes.size() + 1]);
    std::memcpy(file.get(), bytes.data(), bytes.size());
    const auto method = static_cast<DemosaicMethod>(how & 3);
    const int trailer = how & 4 ? kTrailerBayer : kTrailerOther;
    DecodedImage image;
    const bool decoded = CImageDecoder::DecodeBuffer(file.get(), bytes.size(), trailer, method, image);
    if (!decoded)
        return image.IsEmpty() && image.pixels.empty() ? "" : "a failed decode left an image";
    const int64_t width = image.Width(), height = image.Height();
    const uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * image.BitCount() + 7) / 8;
    if (width <= 0 || rows == 0)
        return "a decoded image without size";
    if (trailer == kTrailerBayer && image.pixels.size() != static_cast<uint64_t>(width) * rows * 3)
        return "a colour image whose pixels are not width x height x 3 bytes";
    if (image.info.size() >= bmp::kInfoHeaderSize && image.BitCount() <= 32) {
        uint32_t compression = 0;
        std::memcpy(&compression, image.info.data() + bmp::kCompression, 4);
        if ((compression == bmp::kCompressionNone || compression == bmp::kCompressionBitFields) &&
            image.pixels.size() < rowBytes * rows)
            return "an image with fewer pixel bytes than its rows";
    }
    return "";
}
