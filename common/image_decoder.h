#pragma once
// Turns a sensor image file into a displayable device-independent bitmap. The sensors
// append a 16-byte trailer to their bitmap files; the colour camera "RDC470K " stores raw
// Bayer data in an 8-bit image marked "BAYER   ", which is rebuilt into 24-bit colour by
// the chosen method; every other image is passed on as the bitmap it is.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/bitmap_layout.h"
#include "common/demosaic.h"

// What CheckTrailer answers.
enum TrailerResult : int {
    kTrailerBayer = 0,       // "RDC470K " and "BAYER   "
    kTrailerCameraOther = 1, // "RDC470K " with another format: an ordinary bitmap
    kTrailerOther = -1,      // another model, or a file shorter than the trailer
    kTrailerUnreadable = 2,  // the file cannot be opened
};

class CImageDecoder {
public:
    // The largest image file read to be decoded: a sensor's images are a few megabytes; a file
    // beyond this is no image of one, and is refused unread (EFBIG).
    static constexpr size_t kImageFileLimit = size_t{256} << 20;

    static int CheckTrailer(const std::string& path);

    // Trailer result 0 decodes as Bayer data by the method, anything else as a bitmap.
    // False, with the image empty, when the file cannot be read or the decode fails.
    static bool DecodeFile(const std::string& path, int trailer, DemosaicMethod method, DecodedImage& image);
    static bool DecodeBuffer(const uint8_t* buffer, size_t length, int trailer, DemosaicMethod method,
                             DecodedImage& image);

    // A 24-bit colour image of the raw picture's size, bottom row first. False when the
    // headers are incomplete, a size is zero, negative or too large, the pixel data lies
    // outside the buffer or holds fewer than width x height bytes, or the method is unknown.
    static bool DecodeBayer(const uint8_t* buffer, size_t length, DemosaicMethod method, DecodedImage& image);
    // The headers, the palette (fewer than 16 bits per pixel) and the pixel data unchanged.
    static bool DecodeBmp(const uint8_t* buffer, size_t length, DecodedImage& image);

    // Swaps the rows top to bottom in place (rows of width x bits / 8 bytes, no padding).
    static bool FlipRows(uint8_t* pixels, int width, int height, int bitsPerPixel);
};
