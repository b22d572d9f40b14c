#pragma once
// Reading back a result data file (.dat) the result writer wrote: records back to back, each
// the 16-byte arrival time, a 4-byte length and that many bytes of result data. Lengths are
// checked against what is left of the file before anything is taken, so a corrupt length
// ends the file's records with a note instead of a huge allocation or a read past the end.
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "harvmon/writer_failure.h"
#include "platform/system_time.h"

class CResultStore;
class CSetupDllBinder;

struct StoredRecord {
    SystemTime arrival;
    std::string data;
};

// Parses the file's bytes into `records` (appended). True when every byte belonged to a whole
// record; false with `note` saying where the records ended (a record cut short, a length of 0
// or past the end of the file); the records before that point are kept.
bool ParseResultDataFile(const std::string& bytes, std::vector<StoredRecord>& records, std::string* note = nullptr);

// Reads and parses the file; false with a note also when it cannot be read.
bool ReadResultDataFile(const std::string& path, std::vector<StoredRecord>& records, std::string* note = nullptr);

// The names of the folders one page read looks into, each folder listed once on first ask:
// most runs store no image information, and opening a file that is not there for every
// record cost more than the rest of the read. A folder that cannot be listed leaves the
// answer to the open.
class CFolderNames {
public:
    // False only when the folder's listing holds no entry of that name.
    bool MayHold(const std::string& folder, const std::string& name);

private:
    std::map<std::string, std::unordered_set<std::string>> listed_;
    std::unordered_set<std::string> unlisted_;
};

// What lies beside a .dat file for one of its records: the image information file
// "SSS_TTTT_hhmmss_NNNNNN_image.inf" (hh, mm, ss of the record's arrival, NNNNNN its number
// in the file from 1) and the images its "image = " lines name, as paths in the same folder.
// Names that would reach outside the folder ('/', '\\', a leading '.', ...) are refused.
// With `names`, an information file its folder's listing does not hold is not opened.
struct StoredRecordFiles {
    bool hasInfo = false;
    std::string info; // the whole information file
    std::vector<std::string> imagePaths;
    int refusedNames = 0;
};
StoredRecordFiles ReadStoredRecordFiles(const CSetupDllBinder& binder, const std::string& folder, int station, int type,
                                        const SystemTime& arrival, int number, CFolderNames* names = nullptr);

// Why a data file was not read whole.
enum class ReplayFileFault {
    None,
    NotNamed,      // its name is not a result data file's: nothing of it is read
    Unread,        // the file could not be read: `failure` holds the step and the system's cause
    Damaged,       // its records end at damage: those before it are added
    RecordNotKept, // the store could not keep `record`: those before it are added
};
struct ReplayFileCause {
    ReplayFileFault fault = ReplayFileFault::None;
    WriterFailure failure; // of an unread file
    int record = 0;        // the record not kept (1-based)
};

// Adds every whole record of the .dat file "SSS_TTTT_hhmmss.dat" to the store under its
// station and type, each with the image information and image paths that lie beside it (the
// images themselves are read when they are shown). `added` counts the records added. False
// with a note when the name is not of that form, the file cannot be read, its records end at
// damage or the store cannot keep one (the records before it are added). `opened` tells
// whether the file could be read at all. `names`, when given, answers which information files
// exist. `cause`, where given, holds why a file was not read whole.
bool ReadReplayFile(const CSetupDllBinder& binder, const std::string& path, CResultStore& store, int& added,
                    std::string* note = nullptr, bool* opened = nullptr, CFolderNames* names = nullptr,
                    ReplayFileCause* cause = nullptr);
