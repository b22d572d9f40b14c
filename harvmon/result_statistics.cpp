/*
 * Keeps copies of recent result records and derives from them the values of each graph item and a
 * list of pictures. AddRecord feeds two lists that share one copy of a record. Item positions and
 * item definitions are set separately and joined by their key when Compute or BuildPictureList
 * runs, so both must be in place before. Compute replaces a value map, while BuildPictureList
 * appends until ClearPictureList is called. Results point into the kept records and hold shared
 * ownership of them, so they outlive the clearing of the record lists.
 */
#include "harvmon/result_statistics.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "common/setup_dll_binder.h"
#include "harvmon/result_data.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/name_chars.h"
#include "platform/numbers.h"

namespace {

// A digit character's value, or -1.
int DigitOf(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// The image number and camera number an image's name carries: its title ends in three
// digits, one further character and the camera digit.
bool ParsePictureName(std::string_view fileName, int& imageNumber, int& camera)
{
    // The last five characters: three digits, the one between (of any length) and the camera.
    const std::string_view title = FileTitleOf(fileName);
    const std::string_view tail = LastCharsOfName(title, 5);
    // The character at byte 3 must fill all bytes between the three digits and the camera digit.
    // With a two-byte separator the tail has 6 bytes, and 6 - 4 = 2. The size test comes first so
    // that neither the index nor the subtraction runs out of range.
    if (tail.size() < 5 || NameCharLength(tail, 3, IsUtf8(title)) != tail.size() - 4)
        return false;
    // The title "shot012_1" has the tail "012_1": image number 12, camera 1. The outputs are
    // written only when all four are digits.
    const int d0 = DigitOf(tail[0]), d1 = DigitOf(tail[1]), d2 = DigitOf(tail[2]), c = DigitOf(tail.back());
    if (d0 < 0 || d1 < 0 || d2 < 0 || c < 0)
        return false;
    imageNumber = d0 * 100 + d1 * 10 + d2;
    camera = c;
    return true;
}

bool ImageMatchesBlock(const ImageRecord& image, int32_t imageNumber, int32_t camera)
{
    int name = 0, digit = 0;
    // The block counts cameras from 0 and the name from 1, so camera index 0 matches the digit 1.
    // The name has one digit, so an index above 8 matches no image.
    return ParsePictureName(image.fileName, name, digit) && name == imageNumber && digit == camera + 1;
}

// The camera index and image number before a module block.
struct BlockWords {
    int32_t camera;
    int32_t imageNumber;
};
std::optional<BlockWords> ReadBlockWords(const KeptRecord& record, int64_t blockOffset)
{
    const std::optional<int32_t> camera = ReadWord(record.data, blockOffset - 8);
    const std::optional<int32_t> number = ReadWord(record.data, blockOffset - 4);
    if (!camera || !number)
        return std::nullopt;
    return BlockWords{*camera, *number};
}

bool BlockBelongsTo(const KeptRecord& record, int64_t blockOffset, const ImageRecord& image)
{
    const std::optional<BlockWords> words = ReadBlockWords(record, blockOffset);
    return words && ImageMatchesBlock(image, words->imageNumber, words->camera);
}

// An empty judgement also falls through to the last line and is shown whatever the switches say.
bool JudgementShown(const std::string& judgement, bool showOk, bool showNg, bool showEr)
{
    if (judgement == "OK")
        return showOk;
    if (judgement == "NG")
        return showNg;
    if (judgement == "ER")
        return showEr;
    return true;
}

} // namespace

const ImageRecord* PictureOfBlock(const KeptRecord& record, int64_t blockOffset)
{
    if (record.images.empty())
        return nullptr;
    const std::optional<BlockWords> words = ReadBlockWords(record, blockOffset);
    if (!words)
        return nullptr;
    // The first match wins. The pointer given back lies in the record's own image list and is good
    // only while the record lives.
    for (const ImageRecord& image : record.images)
        if (ImageMatchesBlock(image, words->imageNumber, words->camera))
            return &image;
    return nullptr;
}

void ReadImageInfData(const CSetupDllBinder& binder, const std::string& text, ImageInfData& info)
{
    // All lines go into the same `info`, so the members gather over the lines of the text.
    for (int field = 1;; ++field) {
        const std::string line = binder.GetStringForCSV(text, field, "\r\n");
        if (line.empty())
            break;
        binder.GetImageInfData(&info, line);
    }
}

CResultStatistics::CResultStatistics(const CSetupDllBinder& binder) : binder_(binder) {}

// Everything is copied because the caller's record holds bare pointers to data, images and
// information. Null or empty data leaves a record whose HasData is false, which Compute passes
// over.
std::shared_ptr<const KeptRecord> CResultStatistics::Keep(const ResultRecord& record) const
{
    auto kept = std::make_shared<KeptRecord>();
    if (record.data && record.dataLength > 0)
        kept->data.assign(record.data, record.data + record.dataLength);
    if (record.images)
        kept->images.assign(record.images->begin(), record.images->end());
    if (record.imageInfo && record.imageInfoLength > 0) {
        kept->hasImageInfo = true;
        // The text ends at its first zero byte, as the terminated copy always made it.
        kept->imageInfo.assign(record.imageInfo, ::strnlen(record.imageInfo, record.imageInfoLength));
        // The text is taken apart once here; the lists and panes then read judgement, day and time
        // without the library.
        ImageInfData info;
        ReadImageInfData(binder_, kept->imageInfo, info);
        kept->judgement = info.judgement;
        kept->day = info.day;
        kept->time = info.time;
    }
    kept->name = record.name;
    kept->arrivalTime = record.arrivalTime;
    return kept;
}

void CResultStatistics::AddRecord(bool atTail, const ResultRecord& record, const StatisticsView& view)
{
    const std::shared_ptr<const KeptRecord> kept = Keep(record);
    // The record leaves at the end opposite to the one it came in: a 51st record added at the tail
    // pushes out the front one. Each add drops at most one record.
    const auto add = [atTail](std::deque<std::shared_ptr<const KeptRecord>>& list,
                              const std::shared_ptr<const KeptRecord>& item, bool capped) {
        if (atTail)
            list.push_back(item);
        else
            list.push_front(item);
        if (capped && list.size() > kMaxRecords) {
            if (atTail)
                list.pop_front();
            else
                list.pop_back();
        }
    };
    add(recent_, kept, !view.KeepsAllRecords());
    // One image with bytes is enough, and the break keeps a record with several from entering the
    // list twice. This list is capped in replay too.
    for (const ImageRecord& image : kept->images) {
        if (!image.buffer.empty()) {
            add(imageRecords_, kept, true);
            break;
        }
    }
}

void CResultStatistics::ClearRecords()
{
    // Only this list's share is given up: a record also held by the image list, a value set or a
    // picture entry stays alive.
    recent_.clear();
}

void CResultStatistics::ClearImageRecords()
{
    imageRecords_.clear();
}

void CResultStatistics::SetItemPosition(int module, const std::string& model, const std::string& name,
                                        const ItemPosition& position)
{
    // The key takes name before model, the reverse of the parameters here. Every lookup must build
    // it in the same order.
    positions_[ItemKey(module, name, model)] = position;
}

void CResultStatistics::ClearItemPositions()
{
    positions_.clear();
}

int CResultStatistics::AddItemDef(int module, const std::string& model, const std::string& name, int colour,
                                  const std::string& minimum, const std::string& maximum, int checked)
{
    StatItemDef def;
    def.module = module;
    def.model = model;
    def.name = name;
    def.colour = colour;
    // The flag keeps an empty text apart from a bound of 0, as both store the number 0.
    def.hasMinimum = !minimum.empty();
    def.minimum = def.hasMinimum ? ParseDouble(minimum) : 0;
    def.hasMaximum = !maximum.empty();
    def.maximum = def.hasMaximum ? ParseDouble(maximum) : 0;
    def.checked = checked;
    itemDefs_.push_back(std::move(def));
    return 0;
}

void CResultStatistics::ClearItemDefs()
{
    itemDefs_.clear();
}

const ItemPosition* CResultStatistics::FindItemPosition(const std::string& key) const
{
    const auto found = positions_.find(key);
    return found == positions_.end() ? nullptr : &found->second;
}

const ItemValueSet* CResultStatistics::FindValues(int map, const std::string& key) const
{
    // Checked before the cast, since the number becomes an index into an array of two.
    if (map != 0 && map != 1)
        return nullptr;
    const auto found = values_[static_cast<size_t>(map)].find(key);
    return found == values_[static_cast<size_t>(map)].end() ? nullptr : &found->second;
}

// `between` runs the caller's code in the middle of the loop, while pointers into the position map
// and this value map are held. It must not clear or recompute this map or clear the positions.
// Records added or cleared meanwhile do not matter, as the loop walks its own copy of the list.
void CResultStatistics::Compute(int map, const std::function<void()>& between)
{
    if (map != 0 && map != 1)
        return;
    std::map<std::string, ItemValueSet>& sets = values_[static_cast<size_t>(map)];
    // A map is computed from the kept records alone, never on top of an earlier result.
    sets.clear();

    // Each definition's key and position are looked up once, not once per record.
    struct Item {
        std::string key;
        const ItemPosition* position;
        ItemValueSet* set = nullptr;
    };
    std::vector<Item> items;
    items.reserve(itemDefs_.size());
    for (const StatItemDef& def : itemDefs_) {
        std::string key = ItemKey(def.module, def.name, def.model);
        const ItemPosition* position = FindItemPosition(key);
        // The key is moved only after the lookup above has used it.
        items.push_back({std::move(key), position});
    }

    // The values point into these records; the sets share them.
    const auto kept = std::make_shared<const std::vector<std::shared_ptr<const KeptRecord>>>(recent_.begin(),
                                                                                             recent_.end());
    size_t done = 0;
    for (const std::shared_ptr<const KeptRecord>& held : *kept) {
        // The call comes before the record is handled: 600 records give two calls, at the 256th
        // and the 512th.
        if (between && ++done % kComputeSlice == 0)
            between();
        const KeptRecord* record = held.get();
        if (!record->HasData())
            continue;
        // The items of one module block share its picture: found once per block.
        int64_t pictureBlock = -1;
        const ImageRecord* picture = nullptr;
        for (Item& item : items) {
            // An item without a position gets no value set, so FindValues gives none for it.
            if (!item.position)
                continue;
            const ItemPosition& at = *item.position;
            // Widened to 64 bits so that adding the position cannot overflow.
            const int64_t blockOffset = at.blockOffset;
            const std::optional<RawValue> raw = ReadRawValue(record->data, blockOffset + at.position, at.size);
            if (!raw)
                break; // the record ends before this value: the later items are not there either
            const double value = raw->AsDouble();
            if (std::isnan(value))
                continue;
            // The set is made at the first real value, so no set is empty and the mean below never
            // divides by 0. Two definitions with the same key share one set; the test for empty
            // values keeps the second from resetting the maximum and minimum.
            if (!item.set) {
                item.set = &sets[item.key];
                item.set->kept = kept;
                if (item.set->values.empty()) {
                    // Starting from the first value instead of 0 matters: values that are all
                    // positive would otherwise show a minimum of 0.
                    item.set->maximum = item.set->minimum = value;
                    item.set->values.reserve(recent_.size());
                }
            }
            if (blockOffset != pictureBlock) {
                pictureBlock = blockOffset;
                picture = PictureOfBlock(*record, blockOffset);
            }
            ItemValueSet& set = *item.set;
            set.values.push_back({value, record, picture});
            set.maximum = std::max(set.maximum, value);
            set.minimum = std::min(set.minimum, value);
            set.sum += value;
            set.sumOfSquares += value * value;
        }
    }

    // For the values 2, 4 and 6 the sum is 12 and the sum of squares 56: mean 4, variance 56 / 3 -
    // 16 = 2.67, deviation 1.63.
    for (auto& [key, set] : sets) {
        const double n = static_cast<double>(set.values.size());
        set.mean = set.sum / n;
        const double variance = set.sumOfSquares / n - set.mean * set.mean;
        // Equal values can leave a variance a little below 0 by rounding: that is no spread.
        set.deviation = variance > 0 ? std::sqrt(variance) : 0.0;
    }
}

void CResultStatistics::ClearValues(int map)
{
    if (map == 0 || map == 1)
        values_[static_cast<size_t>(map)].clear();
}

void CResultStatistics::BuildPictureList(bool showOk, bool showNg, bool showEr, int list)
{
    const auto& records = list == 1 ? imageRecords_ : recent_;
    for (const std::shared_ptr<const KeptRecord>& record : records) {
        // A record without image information has no judgement to go by and gives no pictures.
        if (!record->hasImageInfo || !JudgementShown(record->judgement, showOk, showNg, showEr))
            continue;
        for (const ImageRecord& image : record->images) {
            PictureEntry entry;
            // The entry shares the record, which keeps the image pointer below good after the
            // lists drop it.
            entry.record = record;
            entry.image = &image;
            for (const StatItemDef& def : itemDefs_) {
                const ItemPosition* at = FindItemPosition(ItemKey(def.module, def.name, def.model));
                if (!at)
                    continue;
                const int64_t blockOffset = at->blockOffset;
                // An image that no item's block belongs to still gets its entry, with an empty
                // value list.
                if (!record->HasData() || !BlockBelongsTo(*record, blockOffset, image))
                    continue;
                const std::optional<RawValue> raw = ReadRawValue(record->data, blockOffset + at->position, at->size);
                if (!raw)
                    continue;
                std::string text = raw->isInteger ? Format("%d", static_cast<int32_t>(raw->integer))
                                                  : ValueText(raw->real, at->width, at->decimals);
                // For module 12 and item "Width" the model "-1" gives "012_Width"; the model "M1"
                // gives "012_Width_M1". The position lookup above uses the full key in both cases,
                // so the short one cannot be passed to FindItemPosition.
                std::string key = def.model == "-1" ? Format("%03d_%s", def.module, def.name.c_str())
                                                    : ItemKey(def.module, def.name, def.model);
                entry.values.emplace_back(std::move(key), std::move(text));
            }
            pictures_.push_back(std::move(entry));
        }
    }
}

void CResultStatistics::ClearPictureList()
{
    pictures_.clear();
}
