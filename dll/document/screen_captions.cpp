/*
 * Turns a screen identifier into the number of its caption label by indexing one constant table.
 * GetScreenCaption tests the identifier against the whole table, while the getters of one
 * category, generated by a macro, hand a fixed category name to CaptionIn, which finds that
 * category's identifier range in ScreenCategoryTable before it indexes. Both routes answer
 * kLabelNoCaption for an identifier they do not cover, so a caller gets a label number and no
 * error. Nothing here keeps state, so the calls may come in any order.
 */
#include "dll/document/screen_captions.h"

#include <string_view>

#include "dll/document/doc_field.h"
#include "dll/tables/screen_id_tables.h"

namespace {

// The caption label of every screen identifier, in identifier order (141, an object-type
// screen, has none of its own).
constexpr int kScreenCaptions[kScreenIdEnd] = {
    841, 579, 701, 1451, 1452, 1351, 1436, 122, 123, 124, // 0-9
    125, 133, 134, 142, 143, 135, 132, 1787, 1785, 81, // 10-19
    188, 626, 214, 1480, 774, 1251, 1252, 1253, 1254, 1485, // 20-29
    1255, 1256, 1257, 1258, 1259, 1260, 1262, 1263, 1264, 1265, // 30-39
    1266, 1269, 1271, 1272, 1274, 1272, 1275, 1275, 1276, 1277, // 40-49
    1278, 168, 1280, 1279, 1906, 1628, 1629, 1630, 285, 1632, // 50-59
    1633, 1615, 1620, 572, 1621, 1626, 631, 641, 644, 645, // 60-69
    653, 655, 660, 572, 644, 665, 665, 678, 678, 682, // 70-79
    644, 685, 691, 693, 1555, 740, 1555, 710, 1555, 727, // 80-89
    1555, 751, 764, 1521, 1522, 1524, 1525, 1527, 1528, 1529, // 90-99
    1530, 1531, 1532, 1533, 1534, 1535, 1536, 1537, 1538, 777, // 100-109
    778, 779, 780, 781, 197, 786, 1776, 1670, 1614, 67, // 110-119
    935, 936, 173, 1907, 70, 71, 72, 83, 84, 119, // 120-129
    73, 120, 87, 121, 1785, 126, 127, 95, 137, 139, // 130-139
    153, 1772, 164, 173, 166, 166, 84, 166, 141, 141, // 140-149
    138, 243, 173, 244, 173, 233, 97, 1045, 168, 173, // 150-159
    234, 127, 139, 140, 171, 173, 588, 588, 66, 214, // 160-169
    1256, 1043, 1044, 409, 1019, 1019, 1019, 1019, 1048, 1048, // 170-179
    1048, 1048, 1045, 1045, 1045, 1045, 850, 850, 850, 850, // 180-189
    1050, 1050, 1050, 1050, 406, 1038, 1039, 1040, 921, 1632, // 190-199
    1041, 1042, 407, 1040, 1632, 1047, 1042, 408, 1046, 1038, // 200-209
    1039, 1040, 921, 1632, 1041, 1047, 979, 1042, 410, 1038, // 210-219
    1039, 1040, 923, 924, 1632, 1632, 1047, 1042, 411, 1046, // 220-229
    1038, 1039, 1040, 921, 1632, 1041, 1047, 1042, 412, 1038, // 230-239
    1039, 1040, 1632, 1632, 1047, 1042, 429, 1038, 1039, 1047, // 240-249
    1219, 1040, 1243, 1632, 1042, 388, 1031, 173, 1042, 414, // 250-259
    1038, 1039, 1047, 1192, 1192, 1042, 415, 173, 416, 173, // 260-269
    417, 1038, 1040, 1632, 1047, 1042, 418, 1042, 419, 1053, // 270-279
    165, 1054, 1055, 420, 421, 1046, 1038, 1039, 1040, 1632, // 280-289
    1632, 1047, 1042, 422, 1038, 1039, 1040, 921, 1632, 1041, // 290-299
    1047, 1042, 423, 173, 424, 425, 1046, 1038, 1039, 1040, // 300-309
    1632, 1632, 1041, 1047, 1042, 426, 1038, 985, 1039, 1040, // 310-319
    1632, 1632, 1047, 1042, 428, 430, 1059, 1047, 1037, 1062, // 320-329
    1073, 921, 1632, 153, 164, 166, 141, 139, 140, 1038, // 330-339
    1039, 941, 1036, 182, 184, 176, 1096, 214, 60, 182, // 340-349
    184, 176, 214, 701, 1784, 182, 184, 176, 628, 156, // 350-359
    93, 93, 1916, // 360-362
};

// The caption of id when it lies in the named category's range.
int CaptionIn(std::string_view category, int64_t id)
{
    // The first entry with the given name decides alone: an id outside its range gives
    // kLabelNoCaption and later entries are not tried. Both ends of the range count as inside. The
    // index is guarded only by that range, so firstId and lastId must stay within 0 to
    // kScreenIdEnd - 1.
    for (const ScreenCategoryEntry& c : ScreenCategoryTable())
        if (category == c.category)
            return id >= c.firstId && id <= c.lastId ? kScreenCaptions[id] : kLabelNoCaption;
    // Reached when no entry bears the name, so a misspelt category shows as every id lacking a
    // caption.
    return kLabelNoCaption;
}

} // namespace

int GetScreenCaption(int64_t id)
{
    // The bounds are tested on the full 64-bit value before it becomes an index, so negative and
    // huge identifiers end here too. Identifier 40 gives 1266 and 362 gives 1916. Identifier 141
    // gets 1772 from the table itself, so that result does not prove an identifier out of range.
    return id >= 0 && id < kScreenIdEnd ? kScreenCaptions[id] : kLabelNoCaption;
}

// Pastes name into the function's name and keeps category as the string to search for, so the
// first must match the header and the second the spelling in ScreenCategoryTable. The Mode line
// becomes GetModeScreenCaption, which returns CaptionIn("Mode", id).
#define RDA_SCREEN_CAPTION(name, category)                                                                             \
    int Get##name##ScreenCaption(int64_t id) { return CaptionIn(category, id); }
RDA_SCREEN_CAPTION(Mode, "Mode")
RDA_SCREEN_CAPTION(Run, "Run")
RDA_SCREEN_CAPTION(System, "System")
RDA_SCREEN_CAPTION(Statistics, "Statistics")
RDA_SCREEN_CAPTION(Retry, "Retry")
RDA_SCREEN_CAPTION(File, "File")
RDA_SCREEN_CAPTION(Diag, "Diag")
RDA_SCREEN_CAPTION(Init, "Init")
RDA_SCREEN_CAPTION(Objtype, "Objtype")
RDA_SCREEN_CAPTION(Trigger, "Trigger")
RDA_SCREEN_CAPTION(Capture, "Capture")
RDA_SCREEN_CAPTION(Area, "Area")
RDA_SCREEN_CAPTION(ASearch, "ASearch")
RDA_SCREEN_CAPTION(Blob, "Blob")
RDA_SCREEN_CAPTION(CSearch, "CSearch")
RDA_SCREEN_CAPTION(Defect, "Defect")
RDA_SCREEN_CAPTION(Edge, "Edge")
RDA_SCREEN_CAPTION(Frame, "Frame")
RDA_SCREEN_CAPTION(Geometry, "Geometry")
RDA_SCREEN_CAPTION(GSearch, "GSearch")
RDA_SCREEN_CAPTION(LSearch, "LSearch")
RDA_SCREEN_CAPTION(Numeric, "Numeric")
RDA_SCREEN_CAPTION(Pitch, "Pitch")
RDA_SCREEN_CAPTION(Point, "Point")
RDA_SCREEN_CAPTION(Shape, "Shape")
RDA_SCREEN_CAPTION(Shift, "Shift")
RDA_SCREEN_CAPTION(Object, "Object")
RDA_SCREEN_CAPTION(Preprocess, "Preprocess")
RDA_SCREEN_CAPTION(Custom, "Custom")
RDA_SCREEN_CAPTION(Common, "Common")
#undef RDA_SCREEN_CAPTION
