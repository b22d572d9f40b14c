#include "harvmon/result_data_file.h"

#include "common/little_endian.h"
#include "common/setup_dll_binder.h"
#include "dll/exports/exports.h"
#include "link/file_util.h"
#include "platform/files.h"
#include "platform/format.h"

namespace {

constexpr size_t kHeaderSize = 20; // arrival time and length

const unsigned char* BytesAt(const std::string& bytes, size_t at)
{
    return reinterpret_cast<const unsigned char*>(bytes.data() + at);
}

bool Note(std::string* note, std::string text)
{
    if (note)
        *note = std::move(text);
    return false;
}

} // namespace

bool ParseResultDataFile(const std::string& bytes, std::vector<StoredRecord>& records, std::string* note)
{
    size_t at = 0;
    int number = 1;
    while (at < bytes.size()) {
        const size_t left = bytes.size() - at;
        if (left < kHeaderSize)
            return Note(note, Format("record %d at byte %zu is cut short (%zu bytes of its header)", number, at, left));
        const uint32_t length = Le32(BytesAt(bytes, at + 16));
        if (length == 0)
            return Note(note, Format("record %d at byte %zu has a length of 0", number, at));
        if (length > left - kHeaderSize)
            return Note(note, Format("record %d at byte %zu says %u bytes of data, %zu are left", number, at, length,
                                     left - kHeaderSize));
        StoredRecord record;
        uint16_t* fields[] = {&record.arrival.year,   &record.arrival.month,  &record.arrival.dayOfWeek,
                              &record.arrival.day,    &record.arrival.hour,   &record.arrival.minute,
                              &record.arrival.second, &record.arrival.milliseconds};
        for (size_t i = 0; i < 8; ++i)
            *fields[i] = Le16(BytesAt(bytes, at + 2 * i));
        record.data = bytes.substr(at + kHeaderSize, length);
        records.push_back(std::move(record));
        at += kHeaderSize + length;
        ++number;
    }
    return true;
}

bool ReadResultDataFile(const std::string& path, std::vector<StoredRecord>& records, std::string* note)
{
    std::string bytes, error;
    if (!ReadWholeFile(path, bytes, &error))
        return Note(note, error);
    if (!ParseResultDataFile(bytes, records, note)) {
        if (note)
            *note = path + ": " + *note;
        return false;
    }
    return true;
}

StoredRecordFiles ReadStoredRecordFiles(const CSetupDllBinder& binder, const std::string& folder, int station, int type,
                                        const SystemTime& arrival, int number)
{
    StoredRecordFiles files;
    const std::string prefix = Format("%03d_%04d_%02d%02d%02d_%06d_", station, type, arrival.hour, arrival.minute,
                                      arrival.second, number);
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    if (!ReadWholeFile(base + prefix + "image.inf", files.info))
        return files;
    files.hasInfo = true;
    for (int field = 1;; ++field) {
        const std::string line = binder.GetStringForCSV(files.info, field, "\r\n");
        if (line.empty())
            break;
        ImageInfData data;
        binder.GetImageInfData(&data, line);
        if (data.image.empty())
            continue;
        std::string path;
        if (CFileUtil::JoinWireName(base, prefix + data.image, path))
            files.imagePaths.push_back(std::move(path));
        else
            ++files.refusedNames;
    }
    return files;
}
