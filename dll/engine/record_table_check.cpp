/*
 * Checks hand-written descriptions of binary records for mistakes and returns the findings as
 * readable lines; nothing here changes a table. A record or union check walks the rows, tests each
 * against the size of its owner, and descends into nested tables, sharing one problem list, one
 * set of visited tables and one stack of open ones. Before the rows, a table's text keys are
 * compared for lines that two rows would both write. A second walker hands rows to a callback,
 * which the registration check uses to confirm that child converters are registered. An empty
 * result means that no problem was found.
 */
#include "dll/engine/record_table_check.h"

#include <algorithm>
#include <set>
#include <utility>

#include "dll/engine/record_engine.h"
#include "platform/format.h"

namespace {

// The state of one check. CheckTable and CheckUnion recurse through CheckRow and CheckNested, and
// all append to the same list, so problems of nested tables stand among those of their owner, in
// the order they are met.
struct Checker {
    std::vector<std::string> problems;
    std::set<const void*> seen;      // each table once, however often it is nested
    std::vector<const void*> inProgress; // the tables being checked, outermost first

    // A row is identified by its offset as well as its key, because a row may have no key. Null
    // names are replaced before they reach the %s conversions.
    void Problem(const char* record, const Field& row, const std::string& what)
    {
        problems.push_back(Format("%s, row at %u (%s): %s", record ? record : "?", row.offset,
                                  row.key ? row.key : "no key", what.c_str()));
    }

    // A union without a key is legal: its members' lines then stand under the owner's key, as
    // AddRowLines does it. Bytes rows write no line at all.
    static bool NeedsKey(FieldType type)
    {
        return type != FieldType::Bytes && type != FieldType::Hook && type != FieldType::Union;
    }

    // Tells whether the row itself carries a single value per element, which presets and missing
    // values need. A type added to FieldType counts as holding a value unless it is listed here.
    static bool HoldsValue(FieldType type)
    {
        switch (type) {
        case FieldType::Record:
        case FieldType::Union:
        case FieldType::Conv:
        case FieldType::Bytes:
        case FieldType::Hook:
            return false;
        default:
            return true;
        }
    }

    // True if one single element holds the whole range from..to, with to exclusive. With elements
    // of 4 bytes at 8, 12 and 16, the range 12..14 is covered, but 14..18 is not, since it
    // straddles two elements.
    static bool CoversBytes(const Field& row, uint64_t from, uint64_t to)
    {
        const uint32_t size = FieldElementSize(row);
        const uint32_t stride = FieldStride(row);
        for (uint32_t e = 0; e < FieldElementCount(row); ++e) {
            const uint64_t start = static_cast<uint64_t>(row.offset) + static_cast<uint64_t>(e) * stride;
            if (start <= from && to <= start + size)
                return true;
        }
        return false;
    }

    // The offset counts from the start of one element, and size is the size of that element. Text
    // takes its width from the preset, other types from their fixed size. A 4-byte preset at 6 in
    // 8 bytes ends at 10 and is reported.
    void CheckPresetAt(const char* record, const Field& row, const PresetAt& p, uint32_t size)
    {
        const uint32_t width = p.type == FieldType::Text ? p.size : FixedTypeSize(p.type);
        // The sum is done in 64 bits, so an offset near the top of the 32-bit range cannot wrap
        // round to a small end and pass.
        if (width == 0)
            Problem(record, row, Format("preset at %u has no width", p.offset));
        else if (static_cast<uint64_t>(p.offset) + width > size)
            Problem(record, row, Format("preset at %u lies outside its record of %u bytes", p.offset, size));
    }

    // What is wrong with a union's selector reference in a record of size bytes; "" if nothing.
    static std::string SelectorProblem(const Field& row, uint32_t size)
    {
        // A selector that is an index occupies no bytes of the record to be checked here, so it
        // passes like a row that is no union.
        const SelectorRef& s = row.selector;
        if (row.type != FieldType::Union || s.IsIndex())
            return {};
        if (!SelectorWidthValid(s.width))
            return Format("selector width %u is not 1, 2 or 4", static_cast<unsigned>(s.width));
        if (s.stride != 0 && row.count1 == 0)
            return "selector per element on a union that is no array";
        // Neighbouring selectors would share bytes: with stride 2 and width 4, the second starts
        // in the middle of the first.
        if (s.stride != 0 && s.stride < s.width)
            return Format("selector stride %u is smaller than its width %u", s.stride, static_cast<unsigned>(s.width));
        for (uint32_t e = 0; e < SelectorCount(row); ++e)
            if (s.OffsetOf(e) + s.width > size)
                return Format("selector of element %u lies outside the record of %u bytes", e, size);
        return {};
    }

    // Checks one row on its own, whether it belongs to a table or is a union's member; size is
    // that of the owner. What needs the other rows, such as overlaps, is left to CheckTable.
    void CheckRow(const char* record, const Field& row, uint32_t size)
    {
        // Runs before FieldFits so that a bad selector gets its own precise message. Both failures
        // end the check of the row, so one broken row does not bring a trail of follow-up
        // problems.
        if (const std::string selector = SelectorProblem(row, size); !selector.empty()) {
            Problem(record, row, selector);
            return;
        }
        // Must stay ahead of the checks below: they follow row.hooks, row.table and row.unionDef
        // without a null test and rely on a row without its definition having been turned away
        // here.
        if (!FieldFits(row, size)) {
            Problem(record, row, Format("lies outside the record of %u bytes or misses its definition", size));
            return;
        }
        if (row.form != FieldTextForm(row.type))
            Problem(record, row, "text form not valid for the type");
        if (NeedsKey(row.type) && (!row.key || !*row.key))
            Problem(record, row, "has no key");
        if (row.type == FieldType::Hook && !row.hooks->toText && !row.hooks->fromText && !row.hooks->swapBytes)
            Problem(record, row, "hook without functions");

        switch (row.presetKind) {
        case PresetKind::None:
            break;
        case PresetKind::Text:
            if (row.type != FieldType::Text || !row.presetText)
                Problem(record, row, "text preset on a field that is no text");
            break;
        case PresetKind::Real:
            if (row.type != FieldType::Float && row.type != FieldType::Double)
                Problem(record, row, "real preset on a field that is no float or double");
            break;
        // Each needs one value per element, so 3 values for 4 elements are reported. It then falls
        // through because its values are numbers and need the same kind of field as a single
        // number.
        case PresetKind::Each:
            if (row.presetEachCount != FieldElementCount(row))
                Problem(record, row, "preset count differs from the element count");
            [[fallthrough]];
        case PresetKind::Integer:
        case PresetKind::DefaultCamera:
            // Text counts as holding a value, so it has to be excluded by name here.
            if (!HoldsValue(row.type) || row.type == FieldType::Text)
                Problem(record, row, "number preset on a field that holds no number");
            break;
        }
        // These presets lie inside the row's element, so they are measured against the element's
        // size and not the record's.
        for (uint16_t p = 0; p < row.presetInsideCount; ++p)
            CheckPresetAt(record, row, row.presetInside[p], FieldElementSize(row));
        if (row.missingStores && (!HoldsValue(row.type)))
            Problem(record, row, "missing value on a field that holds no value");
        if (row.rangeChecked && (!IsIntegerType(row.type) || row.rangeLow > row.rangeHigh))
            Problem(record, row, "range on a field that is no integer, or an empty range");

        switch (row.oldKey) {
        case OldKey::None:
            break;
        case OldKey::Renamed:
            if (!row.oldName || !*row.oldName)
                Problem(record, row, "renamed old key without a name");
            break;
        case OldKey::NoIndex:
            if (row.count1 == 0)
                Problem(record, row, "old key without index on a field that is no array");
            break;
        case OldKey::OwnerKey:
            if (row.type != FieldType::Record && row.type != FieldType::Conv)
                Problem(record, row, "owner's key as old key on a field that is no record");
            break;
        case OldKey::RenamedMilli:
            if (!SingleInteger(row) || !row.oldName || !*row.oldName)
                Problem(record, row, "old key as a double on a field that is no single integer, or without a name");
            break;
        case OldKey::Narrower:
            CheckNarrower(record, row);
            break;
        }
        // The two bounds must leave room between them: above 5 and below 5 is reported. Without an
        // old key the bounds are not looked at.
        if (row.oldKey != OldKey::None && row.newKeyAbove >= row.newKeyBelow)
            Problem(record, row, "version window is empty");

        // Descends into the definition only after the row itself has passed, which closes the
        // recursion from CheckTable through CheckRow and CheckNested.
        if (row.type == FieldType::Record)
            CheckNested(record, row, row.table);
        if (row.type == FieldType::Union)
            CheckNested(record, row, row.unionDef);
    }

    static bool SingleInteger(const Field& row) { return IsIntegerType(row.type) && row.count1 == 0; }

    // The older, narrower record: every field of the record is a single integer that takes
    // the value of the older field of its key, and every older field has such a field.
    void CheckNarrower(const char* record, const Field& row)
    {
        // Returns at once because the comparisons below walk both row.table and row.oldTable.
        if (row.type != FieldType::Record || !row.oldTable || !row.oldName || !*row.oldName) {
            Problem(record, row, "narrower old record on a field that is no record, or without its table or name");
            return;
        }
        if (!std::all_of(row.table->fields.begin(), row.table->fields.end(), SingleInteger))
            Problem(record, row, "narrower old record for a record that holds more than single integers");
        for (const Field& old : row.oldTable->fields) {
            // Keys are compared as text, not as pointers, since the two tables may hold separate
            // copies of the same name. An older field that is an array or has no key can never
            // match.
            const bool matched = SingleInteger(old) && std::any_of(row.table->fields.begin(), row.table->fields.end(),
                                                                   [&](const Field& f) {
                                                                       return f.key && old.key &&
                                                                              std::string(f.key) == old.key;
                                                                   });
            if (!matched)
                Problem(record, row, Format("older field %s has no field of its key", old.key ? old.key : "no key"));
        }
    }

    // A table that holds itself, directly or deeper down, would never end.
    void CheckNested(const char* record, const Field& row, const void* nested)
    {
        // Has to come before the descent: a table being checked is already in seen, so CheckTable
        // would return silently and the cycle would go unreported. Only the open tables are
        // searched, so two sibling rows may share one nested table without being taken for a
        // cycle.
        if (std::find(inProgress.begin(), inProgress.end(), nested) != inProgress.end()) {
            Problem(record, row, "holds a record that holds it");
            return;
        }
        if (row.type == FieldType::Record)
            CheckTable(*row.table);
        else
            CheckUnion(*row.unionDef);
    }

    // ---- Line keys: what the rows write, below the record's key ----------------------

    static constexpr int kMaxDepth = 32; // a table that holds itself is reported elsewhere

    // A line key; open: a child converter or hook writes what its code says, so the key
    // itself and every key under it.
    struct LineKey {
        std::string key;
        bool open;
    };

    // The first segment of the keys of one element's lines, the row that writes them (a
    // member, for a union without a key) and the table's row it belongs to.
    struct Head {
        std::string key;
        const Field* row;
        const Field* origin;
    };

    // Calls visit once per element with the indices for its key, where -1 stands for no index.
    // Counts 2 and 3 give (0,0), (0,1), (0,2), (1,0) and so on; with reversed key indices the same
    // elements give (0,0), (1,0), (2,0), (0,1). A one-dimensional array leaves the second index at
    // -1.
    template <class Visit>
    static void ForEachIndex(const Field& row, Visit visit)
    {
        if (row.count1 == 0) {
            visit(-1, -1);
            return;
        }
        const int inner = row.count2 != 0 ? row.count2 : 1;
        for (int a = 0; a < row.count1; ++a) {
            for (int b = 0; b < inner; ++b) {
                int i = a;
                int j = row.count2 != 0 ? b : -1;
                if (row.keyIndicesReversed && row.count2 != 0)
                    std::swap(i, j);
                visit(i, j);
            }
        }
    }

    // Collects the first key segments a row can write, one per element. A union without a key has
    // none of its own, so its members supply them, while origin stays the table's row for the
    // report.
    static void AddHeads(const Field& row, const Field& origin, std::vector<Head>& heads, int depth)
    {
        if (row.type == FieldType::Union && (!row.key || !*row.key)) {
            // The depth limit is needed because line keys are checked before the rows, so a union
            // or record that holds itself has not been reported yet and would recurse without end.
            if (row.unionDef && depth < kMaxDepth)
                for (const UnionMember& m : row.unionDef->members)
                    AddHeads(m.field, origin, heads, depth + 1);
            return;
        }
        if (!row.key || !*row.key || row.type == FieldType::Bytes)
            return;
        ForEachIndex(row, [&](int i, int j) { heads.push_back({MakeParamKey("", row.key, i, j), &row, &origin}); });
    }

    // The lines of one element of row under its complete key.
    static void AddLines(const Field& row, const std::string& key, std::vector<LineKey>& lines, int depth)
    {
        // Works in turn with AddRowLines: this one expands an element whose key is known, that one
        // builds the keys of the rows beneath it. Depth grows only here, on each step into a
        // nested definition.
        switch (row.type) {
        case FieldType::Record:
            if (row.table && depth < kMaxDepth)
                for (const Field& inner : row.table->fields)
                    AddRowLines(inner, key, lines, depth + 1);
            break;
        // All members are expanded, although one element uses only what its selector picks, so a
        // clash with any member is found.
        case FieldType::Union:
            if (row.unionDef && depth < kMaxDepth)
                for (const UnionMember& m : row.unionDef->members)
                    AddRowLines(m.field, key, lines, depth + 1);
            break;
        case FieldType::Conv:
        case FieldType::Hook:
            // What a converter or hook writes is not known from the table, so the key is marked
            // open and claims everything beneath it.
            lines.push_back({key, true});
            break;
        case FieldType::Bytes:
            break;
        default:
            lines.push_back({key, false});
            break;
        }
    }

    static void AddRowLines(const Field& row, const std::string& prefix, std::vector<LineKey>& lines, int depth)
    {
        if (row.type == FieldType::Union && (!row.key || !*row.key)) {
            AddLines(row, prefix, lines, depth); // the members' lines stand under the owner's key
            return;
        }
        if (!row.key || !*row.key)
            return;
        ForEachIndex(row, [&](int i, int j) { AddLines(row, MakeParamKey(prefix, row.key, i, j), lines, depth); });
    }

    // An open key covers itself and whatever follows it after a dot: open "K.Cell" covers "K.Cell"
    // and "K.Cell.Lower", but not "K.Cells". A shorter key fails the compare, so the index after
    // it stays within the string.
    static bool Covers(const LineKey& open, const std::string& key)
    {
        return open.open && key.compare(0, open.key.size(), open.key) == 0 &&
               (key.size() == open.key.size() || key[open.key.size()] == '.');
    }

    // A line key both write; "" when none.
    static std::string SharedLine(const std::vector<LineKey>& a, const std::vector<LineKey>& b)
    {
        // Coverage is tested both ways, since either side may be the open one. The longer key is
        // returned because it names the actual line and not just the prefix that claims it.
        for (const LineKey& x : a)
            for (const LineKey& y : b)
                if (x.key == y.key || Covers(x, y.key) || Covers(y, x.key))
                    return x.key.size() >= y.key.size() ? x.key : y.key;
        return {};
    }

    // Rows of one record that would write the same line. One name may serve a value and a
    // nested record (K.Cell and K.Cell.Lower): only lines are compared, and only between
    // rows whose elements' keys begin alike.
    void CheckLineKeys(const RecordTable& table)
    {
        // Works in two stages: rows are first grouped by their opening key segment, and only rows
        // within a group have their full line lists built and compared, which spares expanding
        // nested records that cannot clash.
        std::vector<Head> heads;
        for (const Field& row : table.fields)
            AddHeads(row, row, heads, 0);
        std::stable_sort(heads.begin(), heads.end(), [](const Head& a, const Head& b) { return a.key < b.key; });
        std::set<std::pair<const Field*, const Field*>> reported;
        // Each pass takes one run of equal keys: for A, A, B the first covers positions 0 to 2,
        // exclusive, and the second starts at 2.
        for (size_t from = 0; from < heads.size();) {
            size_t to = from + 1;
            while (to < heads.size() && heads[to].key == heads[from].key)
                ++to;
            for (size_t b = from + 1; b < to; ++b) {
                for (size_t a = from; a < b; ++a) {
                    const Head& first = heads[a];
                    const Head& second = heads[b];
                    // Heads of the same row are skipped, so the members of one union may write the
                    // same line. The set keeps two arrays that clash in many elements down to one
                    // report.
                    if (first.origin == second.origin || reported.count({first.origin, second.origin}))
                        continue;
                    std::vector<LineKey> firstLines;
                    std::vector<LineKey> secondLines;
                    AddLines(*first.row, first.key, firstLines, 0);
                    AddLines(*second.row, second.key, secondLines, 0);
                    const std::string shared = SharedLine(firstLines, secondLines);
                    if (shared.empty())
                        continue;
                    // The sort kept the table's order: the second is the later row.
                    reported.insert({first.origin, second.origin});
                    Problem(table.name, *second.origin,
                            Format("key used twice in the record: the line %s, which the row at %u writes too",
                                   shared.c_str(), first.origin->offset));
                }
            }
            from = to;
        }
    }

    // Checks a whole table: its own figures, its line keys, each row, the rows against each other
    // and the presets. A table already seen is skipped, so its problems appear once even if
    // several rows nest it.
    void CheckTable(const RecordTable& table)
    {
        if (!seen.insert(&table).second)
            return;
        // Pushed here and popped at the end, with no return in between; an early return added
        // below would leave the table marked as open and turn later uses into false cycles.
        inProgress.push_back(&table);
        const char* record = table.name;
        if (table.size == 0)
            problems.push_back(Format("%s: record of 0 bytes", record ? record : "?"));
        if (table.rootKey && !*table.rootKey)
            problems.push_back(Format("%s: empty root key", record ? record : "?"));

        CheckLineKeys(table);
        struct Span {
            uint64_t from;
            uint64_t to;
            const Field* row;
        };
        std::vector<Span> spans;
        for (size_t r = 0; r < table.fields.size(); ++r) {
            const Field& row = table.fields[r];
            CheckRow(record, row, table.size);
            // CheckRow has already reported such a row. It is left out of the comparisons below,
            // since its position and size mean nothing.
            if (!FieldFits(row, table.size))
                continue;

            // Only the rows that stand ahead of this one, so for the first row it is empty and any
            // reference to an earlier row is reported.
            const auto before = table.fields.first(r);
            if (row.type == FieldType::Union) {
                // Every element's selector, each held by a row before the union.
                for (uint32_t e = 0; e < SelectorCount(row); ++e) {
                    const uint64_t from = row.selector.OffsetOf(e);
                    // Hook rows do not count as holders, even where their bytes cover the
                    // selector.
                    if (std::none_of(before.begin(), before.end(), [&](const Field& b) {
                            return b.type != FieldType::Hook && CoversBytes(b, from, from + row.selector.width);
                        })) {
                        Problem(record, row,
                                SelectorCount(row) > 1
                                    ? Format("no row before the union holds its selector (element %u)", e)
                                    : std::string("no row before the union holds its selector"));
                        // One report per union is enough; the other elements usually fail for the
                        // same reason.
                        break;
                    }
                }
            }
            if (row.IsElementNumber() &&
                std::none_of(before.begin(), before.end(), [&](const Field& b) {
                    return b.offset == row.moduleOffset && SingleInteger(b);
                }))
                Problem(record, row, "no integer row before the element number holds its module number");
            if (row.IsElementNumber() && (row.count1 != 0 || !IsIntegerType(row.type)))
                Problem(record, row, "element number that is no single integer");
            if (row.kindFrom != KindFrom::Fixed && (!row.kinds || row.kindCount == 0))
                Problem(record, row, "element number without its list of kinds");
            // Unlike the module number, the kind may stand anywhere in the table, before or after,
            // but the row cannot serve as its own kind.
            if (row.kindFrom == KindFrom::Row &&
                std::none_of(table.fields.begin(), table.fields.end(), [&](const Field& k) {
                    return &k != &row && k.offset == row.kindOffset && k.count1 == 0 &&
                           (IsIntegerType(k.type) || k.type == FieldType::Enum);
                }))
                Problem(record, row, "no integer or enumeration row holds the element number's kind");

            // Rows that declare shared bytes may lie over others on purpose, and rows of size 0
            // occupy nothing, so neither takes part in the overlap test.
            if (row.sharesBytes || FieldElementSize(row) == 0)
                continue;
            for (uint32_t e = 0; e < FieldElementCount(row); ++e) {
                // One span per element and not one per row, so another row may lie in the gap
                // between elements whose stride exceeds their size.
                const uint64_t from = row.offset + static_cast<uint64_t>(e) * FieldStride(row);
                spans.push_back({from, from + FieldElementSize(row), &row});
            }
        }
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
        // Comparing neighbours is enough to notice an overlap: if two spans overlap, the earlier
        // one also reaches past the start of the span next to it. The end is exclusive, so 0..4
        // and 4..8 pass, while 0..4 and 2..6 are reported.
        for (size_t s = 1; s < spans.size(); ++s) {
            if (spans[s].from < spans[s - 1].to)
                Problem(record, *spans[s].row,
                        Format("overlaps the row at %u (%s)", spans[s - 1].row->offset,
                               spans[s - 1].row->key ? spans[s - 1].row->key : "no key"));
        }
        // These presets belong to the table and not to a row, so their offsets count from the
        // start of the record and the message is built without Problem.
        for (const PresetAt& p : table.presets) {
            const uint32_t width = p.type == FieldType::Text ? p.size : FixedTypeSize(p.type);
            if (width == 0 || static_cast<uint64_t>(p.offset) + width > table.size)
                problems.push_back(Format("%s: preset at %u lies outside the record", record ? record : "?", p.offset));
        }
        inProgress.pop_back();
    }

    // The members are alternatives over the same bytes, so there is no overlap test; what must not
    // overlap is their selectors.
    void CheckUnion(const UnionTable& u)
    {
        if (!seen.insert(&u).second)
            return;
        inProgress.push_back(&u);
        for (size_t n = 0; n < u.members.size(); ++n) {
            const UnionMember& m = u.members[n];
            // A member answers to the selectors from selector to Last(), both included, so a last
            // one below the first leaves none.
            if (m.Last() < m.selector)
                Problem(u.name, m.field, Format("selectors %d to %d are none", m.selector, m.Last()));
            for (size_t before = 0; before < n; ++before) {
                const UnionMember& b = u.members[before];
                // Two inclusive ranges meet when each starts no later than the other ends. For 2
                // to 5 and 4 to 7 the larger start, 4, is the first selector both claim, and that
                // is the one reported.
                if (m.selector <= b.Last() && b.selector <= m.Last()) {
                    Problem(u.name, m.field, Format("selector %d used twice", std::max(m.selector, b.selector)));
                    break;
                }
            }
            CheckRow(u.name, m.field, u.size);
            if (m.field.type == FieldType::Union && !m.field.selector.IsIndex())
                Problem(u.name, m.field, "a union member cannot hold the selector of a union");
        }
        // The alternative row for byte swapping lies over the same bytes, so it has to fit the
        // union's size like a member.
        if (u.swappedOtherwise)
            CheckRow(u.name, *u.swappedOtherwise, u.size);
        inProgress.pop_back();
    }
};

} // namespace

// Each call starts with a fresh Checker, so a nested table that two checked tables share is
// reported in the results of both.
std::vector<std::string> CheckRecordTable(const RecordTable& table)
{
    Checker checker;
    checker.CheckTable(table);
    return checker.problems;
}

std::vector<std::string> CheckUnionTable(const UnionTable& u)
{
    Checker checker;
    checker.CheckUnion(u);
    return checker.problems;
}

namespace {

// Visits the rows of a definition and of everything nested in it. The callback is held by
// reference, so a walk must not outlive the call that started it. The seen set enters each
// definition once, which also ends the walk on one that holds itself.
struct RowWalk {
    const std::function<void(const Field&)>& visit;
    std::set<const void*> seen;

    // The row is visited before its nested rows. A missing definition is passed over, so the walk
    // also works on tables that failed their check.
    void Row(const Field& row)
    {
        visit(row);
        if (row.type == FieldType::Record && row.table)
            Table(*row.table);
        if (row.type == FieldType::Union && row.unionDef)
            Union(*row.unionDef);
    }
    void Table(const RecordTable& table)
    {
        if (seen.insert(&table).second)
            for (const Field& row : table.fields)
                Row(row);
    }
    void Union(const UnionTable& u)
    {
        if (seen.insert(&u).second)
            for (const UnionMember& m : u.members)
                Row(m.field);
    }
};

} // namespace

void ForEachRow(const RecordTable& table, const std::function<void(const Field&)>& visit)
{
    RowWalk{visit, {}}.Table(table);
}

void ForEachRow(const UnionTable& u, const std::function<void(const Field&)>& visit)
{
    RowWalk{visit, {}}.Union(u);
}

// Checks one registered converter: its name, factory and size, then the one layout it should have.
// The checks do not stop at the first failure, so one call can return several problems.
std::vector<std::string> CheckConvRegistration(const ConvRegistration& entry,
                                               std::span<const ConvRegistration> registered)
{
    std::vector<std::string> problems;
    const bool named = entry.name && *entry.name;
    const auto problem = [&](const std::string& what) {
        problems.push_back(Format("%s: %s", named ? entry.name : "?", what.c_str()));
    };
    if (!named)
        problem("registered without a name");
    // The factory is really run here, and a null result counts as a failure just like a missing
    // factory.
    if (!entry.make || !entry.make())
        problem("registered without a factory of its converter");
    if (entry.size == 0)
        problem("record of 0 bytes");
    // Each layout pointer that is set adds 1, so exactly 1 is right: 0 leaves nothing to draw
    // records from, and 2 or more is ambiguous. Every layout that is set is still checked below.
    const int layouts = int(entry.table != nullptr) + int(entry.unionTable != nullptr) + int(entry.enumDef != nullptr) +
                        int(entry.codes != nullptr);
    if (layouts == 0)
        problem("registered without a layout: no table, union, enumeration or codes to draw records from");
    if (layouts > 1)
        problem("registered with more than one layout");

    const auto checkConvRows = [&](const Field& row) {
        // A child converter is recognised by its factory, not by its name, so the registration
        // must use the same factory as the row.
        const auto isChild = [&](const ConvRegistration& r) { return r.make == row.make; };
        if (row.type == FieldType::Conv && std::none_of(registered.begin(), registered.end(), isChild))
            problem(Format("row at %u (%s): its converter is not registered", row.offset,
                           row.key ? row.key : "no key"));
    };
    if (entry.table) {
        if (entry.size != entry.table->size)
            problem(Format("registered with %u bytes, its table has %u", entry.size, entry.table->size));
        // Added without the registration's name, since these lines already begin with that of the
        // table they concern.
        for (const std::string& p : CheckRecordTable(*entry.table))
            problems.push_back(p);
        // Covers nested definitions too, so a converter row deep inside a record is also looked up
        // among the registered ones.
        ForEachRow(*entry.table, checkConvRows);
    }
    if (entry.unionTable) {
        if (entry.size != entry.unionTable->size)
            problem(Format("registered with %u bytes, its union has %u", entry.size, entry.unionTable->size));
        if (entry.unionTable->members.empty())
            problem("union without members");
        for (const std::string& p : CheckUnionTable(*entry.unionTable))
            problems.push_back(p);
        ForEachRow(*entry.unionTable, checkConvRows);
    }
    if (entry.enumDef) {
        // A Byte enumeration takes 1 byte and any other width 4, so a registration of 4 bytes for
        // a Byte enumeration is reported.
        if (entry.size != (entry.enumDef->width == EnumWidth::Byte ? 1u : 4u))
            problem(Format("registered with %u bytes, its enumeration is %s", entry.size,
                           entry.enumDef->width == EnumWidth::Byte ? "one byte" : "32-bit"));
        if (entry.enumDef->members.empty())
            problem("enumeration without codes");
    }
    if (entry.codes) {
        if (entry.size != 4)
            problem(Format("registered with %u bytes, its codes are 32-bit", entry.size));
        // codes is a function that delivers the list, so it is called here, and only after it was
        // found to be set.
        if (entry.codes().empty())
            problem("code list without codes");
    }
    return problems;
}
