#pragma once
// The statistics behind gleanor's graph panes, value fields and picture panes: copies of the
// most recent result records, the graph items with where each item's value lies in a
// record, and from these per item the values with maximum, minimum, mean and standard
// deviation, and the pictures of the kept records with the values that belong to each.
// Fed and read on the GUI thread.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "link/result_store.h"
#include "platform/system_time.h"

class CSetupDllBinder;
struct ImageInfData;

// The members of an image information text: its lines (CR LF apart) one after the other
// through GetImageInfData, until an empty one.
void ReadImageInfData(const CSetupDllBinder& binder, const std::string& text, ImageInfData& info);

// Where an item's value lies: at block offset + position of a record's data. The module
// block is preceded by two int32 words, the camera index (from 0) at block offset - 8 and
// the image number at block offset - 4.
struct ItemPosition {
    std::string moduleName;
    int32_t size = 0;     // 1 to 4: an unsigned integer; otherwise an 8-byte double
    int32_t width = 0;    // the text form's field width and decimals
    int32_t decimals = 0;
    uint8_t sign = 0;     // the column definition's negative flag
    int32_t position = 0; // of the value inside its module block
    int32_t blockOffset = 0;
};

// A graph item as the main dialog's item list holds it.
struct StatItemDef {
    int32_t module = 0;
    std::string model; // "-1" when the item has none
    std::string name;
    int32_t colour = 0;
    bool hasMinimum = false; // the display range; none when its text was empty
    double minimum = 0;
    bool hasMaximum = false;
    double maximum = 0;
    int32_t checked = 0;
};

// One kept result record: a deep copy of what was added, with what its image information
// says read once.
struct KeptRecord {
    std::vector<char> data;
    std::vector<ImageRecord> images;
    bool hasImageInfo = false;
    std::string imageInfo; // up to its first zero byte
    std::string name;
    SystemTime arrivalTime;
    std::string judgement; // from the image information
    std::string day;
    std::string time;

    bool HasData() const { return !data.empty(); }
};

// One value of an item, with the picture it belongs to. The record it came from stays alive
// as long as the set that holds the value (its `kept`): one count per record and refresh
// instead of one per value. A holder that outlives the set takes the record through
// ItemValueSet::Hold, so the picture's bytes never go away under a pane that shows them.
struct ItemValue {
    double value = 0;
    const KeptRecord* record = nullptr;
    const ImageRecord* picture = nullptr; // none when no image of the record matches

    const std::string& Day() const { return record->day; }
    const std::string& Time() const { return record->time; }
    const std::string& Judgement() const { return record->judgement; }
};

struct ItemValueSet {
    std::vector<ItemValue> values;
    // The records the values came from, shared by every set of one computation.
    std::shared_ptr<const std::vector<std::shared_ptr<const KeptRecord>>> kept;
    double maximum = 0;
    double minimum = 0;
    double sum = 0;
    double sumOfSquares = 0;
    double mean = 0;
    double deviation = 0; // population standard deviation

    // The value's record, alive for as long as the pointer given lives.
    std::shared_ptr<const KeptRecord> Hold(const ItemValue& value) const
    {
        return std::shared_ptr<const KeptRecord>(kept, value.record);
    }
};

// One picture of a kept record with the value texts of the items that belong to it.
struct PictureEntry {
    std::shared_ptr<const KeptRecord> record;
    const ImageRecord* image = nullptr;
    // {item key, value text}; the key is "%03d_%s" when the model text is "-1".
    std::vector<std::pair<std::string, std::string>> values;

    const std::string& FileName() const { return image->fileName; }
    const ResultBytes& Bytes() const { return image->buffer; }
    const std::string& Day() const { return record->day; }
    const std::string& Time() const { return record->time; }
    const std::string& Judgement() const { return record->judgement; }
};

// What the display shows while records are added: in replay with the histogram or picture
// tab the recent-record list takes a whole replay page.
struct StatisticsView {
    static constexpr int kReplayMode = 3; // the collect mode of replay
    static constexpr int kTrendTab = 1;   // the graph tab of the trend graph
    int collectMode = 0;
    int graphTab = 0;

    bool KeepsAllRecords() const { return collectMode == kReplayMode && graphTab != kTrendTab; }
};

class CResultStatistics {
public:
    // Records kept while collecting, in each of the two lists.
    static constexpr size_t kMaxRecords = 50;

    // The binder's library reads the records' image information.
    explicit CResultStatistics(const CSetupDllBinder& binder);
    CResultStatistics(const CResultStatistics&) = delete;
    CResultStatistics& operator=(const CResultStatistics&) = delete;

    // Keeps a deep copy of the record at the tail (or the head) of the recent-record list,
    // and of the image-record list when one of its images has bytes; a list over kMaxRecords
    // loses the record at its other end (the recent-record list not while `view` keeps all).
    void AddRecord(bool atTail, const ResultRecord& record, const StatisticsView& view);
    void ClearRecords();
    void ClearImageRecords();

    // Stored under "%03d_%s_%s" (module, item name, model text), replacing an older entry.
    void SetItemPosition(int module, const std::string& model, const std::string& name, const ItemPosition& position);
    void ClearItemPositions();
    // Appends a graph item; an empty minimum or maximum text gives no bound, any other its
    // atof. 0.
    int AddItemDef(int module, const std::string& model, const std::string& name, int colour,
                   const std::string& minimum, const std::string& maximum, int checked);
    void ClearItemDefs();

    // Value map 0 or 1 becomes the values of the items over the recent-record list; any
    // other number does nothing. A NaN is not counted: it has no place in a maximum, a
    // minimum or a sum. `between`, when given, is called after every kComputeSlice records:
    // the slices of a long computation, between which the caller may show that it works.
    static constexpr size_t kComputeSlice = 256;
    void Compute(int map, const std::function<void()>& between = {});
    void ClearValues(int map);
    // Appends the pictures of the chosen list (1: the image-record list, any other value the
    // recent-record list) whose records' judgements are shown: "OK", "NG" and "ER" follow the
    // three switches, any other judgement is always shown.
    void BuildPictureList(bool showOk, bool showNg, bool showEr, int list);
    void ClearPictureList();

    const std::deque<std::shared_ptr<const KeptRecord>>& RecentRecords() const { return recent_; }
    const std::deque<std::shared_ptr<const KeptRecord>>& ImageRecords() const { return imageRecords_; }
    const std::vector<StatItemDef>& ItemDefs() const { return itemDefs_; }
    const ItemPosition* FindItemPosition(const std::string& key) const;
    // The map's values of an item key; none when the key has no value.
    const ItemValueSet* FindValues(int map, const std::string& key) const;
    const std::map<std::string, ItemValueSet>& Values(int map) const { return values_[map == 1 ? 1 : 0]; }
    const std::vector<PictureEntry>& Pictures() const { return pictures_; }

private:
    std::shared_ptr<const KeptRecord> Keep(const ResultRecord& record) const;

    const CSetupDllBinder& binder_;
    std::deque<std::shared_ptr<const KeptRecord>> recent_;
    std::deque<std::shared_ptr<const KeptRecord>> imageRecords_;
    std::map<std::string, ItemPosition> positions_;
    std::vector<StatItemDef> itemDefs_;
    std::array<std::map<std::string, ItemValueSet>, 2> values_;
    std::vector<PictureEntry> pictures_;
};

// The image of a record that a module block belongs to: the first whose name without its
// extension ends in the block's image number (three digits), one further character and the
// camera number (camera index + 1, one digit). None when the data does not hold the block's
// two words or no image matches.
const ImageRecord* PictureOfBlock(const KeptRecord& record, int64_t blockOffset);
