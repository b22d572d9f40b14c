// The opening lines of an image tool's section: every camera code and reference-image number
// the lines distinguish, read through the fields they are handed in either byte order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dll/document/module_opening_lines.h"
#include "dll/modules/gray_search_parameters.h"
#include "tests/dll/document_sub_record_test_support.h"

namespace {

using namespace document_test;

constexpr DocField kCamera = DocFieldAt(kGraySearchParameterTable, "Camera");
constexpr DocField kRefImage = DocFieldAt(kGraySearchParameterTable, "RefimageNum");

// Prints the camera and reference-image lines of a whole parameter block.
class OpeningLinesWriter final : public CDocWriter {
public:
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override
    {
        const DocRecord block(data, size, swap);
        WriteDocCameraLine(file, level, block, kCamera);
        WriteDocRefImageLine(file, level, block, kRefImage);
    }
};

TEST(DocumentOpeningLines, CameraCaptionsAndReferenceImage)
{
    struct Case {
        int32_t camera;
        int cameraLabel;
        int32_t refImage;
    };
    const Case cases[] = {
        {0, 274, 0}, {1, 275, 7}, {2, 276, -1}, {3, 277, 2147483647}, {5, 6, -2147483647 - 1},
        {4, 1772, 1}, {-1, 1772, 0}, {6, 1772, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera " << c.camera << " ref image " << c.refImage);
        OpeningLinesWriter writer;
        const Build build = [&](bool s) {
            Image image(1736, s);
            image.I32(kCamera.Offset(), c.camera).I32(kRefImage.Offset(), c.refImage);
            return image;
        };
        const Cell refImage = c.refImage < 0 ? Cell{6} : Cell{std::to_string(c.refImage)};
        ExpectRows(RowsOfBoth(writer, build, 2), {{2, {860, c.cameraLabel}}, {2, {1060, refImage}}});
    }
}

} // namespace
