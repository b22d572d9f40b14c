/*
 * Sorts one text line into the record by its prefix, so passing the lines one after another fills
 * the record, a later line replacing an earlier one of the same prefix.
 */
#include "dll/exports/image_inf.h"

#include "dll/exports/csv_field.h"

namespace {

struct ImageInfPrefix {
    const char* prefix;
    std::string ImageInfData::*member;
};

// Tested in this order; the first prefix that begins the line wins.
constexpr ImageInfPrefix kImageInfPrefixes[] = {
    {"objtype = ", &ImageInfData::objtype}, {"judgement = ", &ImageInfData::judgement},
    {"day = ", &ImageInfData::day},         {"time = ", &ImageInfData::time},
    {"capture = ", &ImageInfData::capture}, {"comment = ", &ImageInfData::comment},
    {"image = ", &ImageInfData::image},
};

} // namespace

void ParseImageInfLine(ImageInfData& info, std::string_view line)
{
    for (const ImageInfPrefix& row : kImageInfPrefixes) {
        if (line.starts_with(row.prefix)) {
            // The whole line is split, prefix included, so the value is field 2: "objtype = 0001"
            // stores "0001".
            info.*row.member = SplitCsvField(line, 2, " = ");
            return;
        }
    }
}
