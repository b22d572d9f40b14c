/*
 * Pages through the stored records of a sampling run. RunDataFiles turns the run's start and end
 * texts into a file list, ReplayState::Start takes it over, and each ReadReplayPage takes files
 * off it until the keys hold enough records for the page at pageStart. The counts gathered on the
 * way then drive the trend length here and the buttons and texts in ReplayControlState. The caller
 * moves pageStart before asking for a page; apart from the reset in Start it is only read here.
 */
#include "harvmon/replay_pages.h"

#include <algorithm>
#include <array>

#include "harvmon/data_read.h"
#include "harvmon/replay_time.h"
#include "harvmon/result_data_file.h"
#include "link/result_store.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/name_chars.h"
#include "platform/numbers.h"

std::string ReplayKey(int station, int type)
{
    return Format("%03d_%04d", station, type);
}

void ReplayState::Start(std::vector<std::string> dataFiles)
{
    files.assign(std::make_move_iterator(dataFiles.begin()), std::make_move_iterator(dataFiles.end()));
    counts.clear();
    pageStart = 0;
    recordsRead = 0;
}

int ReplayState::Count(int station, int type, int fallback) const
{
    // A lookup with find adds no entry, so a key without a count stays distinct from one that
    // counted 0 records.
    const auto found = counts.find(ReplayKey(station, type));
    return found == counts.end() ? fallback : found->second;
}

namespace {

// Station and type are the first two fields of the title "SSS_TTTT_hhmmss".
std::string FileKey(const std::string& path)
{
    // "003_0012_101500" has its "_" at 3 and 8, so "003" and "0012" are cut out and give the key
    // "003_0012". Going through ReplayKey makes it match the keys looked up by number.
    const std::string title(FileTitleOf(path));
    const size_t first = FindInName(title, "_");
    const size_t second = first == std::string::npos ? first : FindInName(title, "_", first + 1);
    // With fewer than two "_" the whole title is parsed as the station and the type is 0.
    if (second == std::string::npos)
        return ReplayKey(ParseLong32(title), 0);
    return ReplayKey(ParseLong32(title.substr(0, first)), ParseLong32(title.substr(first + 1, second - first - 1)));
}

void ReadPageFiles(ReplayState& state, int wanted, const CSetupDllBinder& binder, CResultStore& store,
                   ReplayPageRead& page)
{
    // Each folder is listed once per page, however many of its files the page reads.
    CFolderNames names;
    // Goes through the whole list, not just its head, because files of different keys are mixed in
    // time order. The count is looked up afresh for each file: with 100 wanted, a key at 90 reads
    // a file of 20, stands at 110, and its later files stay listed for another page.
    for (auto file = state.files.begin(); file != state.files.end();) {
        const std::string key = FileKey(*file);
        const auto found = state.counts.find(key);
        int count = found == state.counts.end() ? 0 : found->second;
        if (found != state.counts.end() && count >= wanted) {
            ++file;
            continue;
        }
        int added = 0;
        bool opened = false;
        std::string note;
        ReplayFileCause cause;
        const bool whole = ReadReplayFile(binder, *file, store, added, &note, &opened, &names, &cause);
        // A file can get a note and still be counted: one that opened but ended at damage adds the
        // records before it.
        if (!whole)
            page.notes.push_back({*file, std::move(note), std::move(cause)});
        // A file that cannot be read leaves the list without a count for its key.
        if (opened)
            state.counts[key] = count + added;
        // Erasing invalidates the deque's iterators, so the loop goes on from the returned one,
        // and the path must be used before this point.
        file = state.files.erase(file);
        ++page.filesRead;
    }

    // Files still listed here belong to keys that already reach `wanted`. The value from before
    // the page marks that no count has been taken yet; from 0, counts of 120 and 110 give 110, the
    // stretch both keys cover.
    const int before = state.recordsRead;
    if (!state.files.empty()) {
        for (const auto& [key, count] : state.counts)
            if (state.recordsRead > count || state.recordsRead == before)
                state.recordsRead = count;
        return;
    }
    // With no file left the longest key decides: counts of 120 and 80 give 120, so paging can go
    // on to its end.
    for (const auto& [key, count] : state.counts)
        state.recordsRead = std::max(state.recordsRead, count);
}

} // namespace

ReplayPageRead ReadReplayPage(ReplayState& state, int pageSize, const CSetupDllBinder& binder, CResultStore& store,
                              int shownStation, int shownType)
{
    ReplayPageRead page;
    const int wanted = state.pageStart + pageSize;
    // Going back to a page already covered reads no file.
    if (state.recordsRead < wanted)
        ReadPageFiles(state, wanted, binder, store, page);
    page.trendLength = pageSize;
    // Once every file is read, the trend window of the shown key spans its records on this
    // page: fewer than a page only on its last one.
    const auto shown = state.counts.find(ReplayKey(shownStation, shownType));
    // With 230 records and pages of 50, the page starting at 200 gets 30. A key that ended before
    // the page starts would give a negative length, which the clamp turns into 0.
    if (state.files.empty() && shown != state.counts.end())
        page.trendLength = std::clamp(shown->second - state.pageStart, 0, pageSize);
    return page;
}

bool ParseRunTimeText(const std::string& text, SystemTime& time)
{
    std::array<int, 6> f{};
    if (!ParseDateTimeText(text, f))
        return false;
    // The output is overwritten before the date is checked, so on false it may hold an invalid
    // time; callers must look at the result first.
    time = DateTime(f[0], f[1], f[2], f[3], f[4], f[5]);
    return IsValidTime(time);
}

std::vector<std::string> RunDataFiles(const std::string& resultFolder, const std::string& startText,
                                      const std::string& endText)
{
    SystemTime start, end;
    if (!ParseRunTimeText(startText, start) || !ParseRunTimeText(endText, end))
        return {};
    std::vector<std::string> files;
    // Hour folders are narrowed to the run first, then their files by time; the paths are moved
    // out in that order.
    for (TimedPath& file : RangeDataFiles(RangeHourFolders(resultFolder, start, end), start, end))
        files.push_back(std::move(file.path));
    return files;
}

int TrendScrollPosition(TrendScrollCode code, int position, int thumb, int minimum, int limit)
{
    switch (code) {
    case TrendScrollCode::LineLeft:
        return position > minimum ? position - 1 : position;
    case TrendScrollCode::LineRight:
        return position < limit ? position + 1 : position;
    case TrendScrollCode::PageLeft:
        return std::max(position - 10, minimum);
    case TrendScrollCode::PageRight:
        return std::min(position + 10, limit);
    case TrendScrollCode::ThumbPosition:
    case TrendScrollCode::ThumbTrack:
        // std::clamp needs its lower bound not above its upper one, so a limit below the minimum
        // is raised to it and the result is the minimum.
        return std::clamp(thumb, minimum, std::max(minimum, limit));
    case TrendScrollCode::LeftEnd:
        return minimum;
    case TrendScrollCode::RightEnd:
        return limit;
    case TrendScrollCode::EndScroll:
        break;
    }
    return position;
}

ReplayControls ReplayControlState(bool replay, const ReplayState& state, int pageSize, int shownStation, int shownType)
{
    ReplayControls controls;
    if (!replay) {
        controls.firstText = Format("%d", 0); // a literal assignment trips GCC 12's -Wrestrict at -O2
        controls.lastText = Format("%d", pageSize);
        return controls;
    }
    const int pageEnd = state.pageStart + pageSize;
    controls.previousEnabled = state.pageStart != 0;
    // Listed files mean more records may follow even when the counts end with this page. With none
    // left, a page ending at 100 of 100 records has no next one.
    controls.nextEnabled = (state.pageStart < state.recordsRead && pageEnd < state.recordsRead) || !state.files.empty();
    controls.firstText = Format("%d", state.pageStart + 1);
    // For 230 records, the page starting at 200 with size 50 shows "201" and "230". A key without
    // a count shows the page end.
    controls.lastText = Format("%d", std::min(state.Count(shownStation, shownType, pageEnd), pageEnd));
    controls.textsEnabled =
        std::any_of(state.counts.begin(), state.counts.end(), [](const auto& entry) { return entry.second > 0; });
    return controls;
}
