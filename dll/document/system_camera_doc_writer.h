#pragma once
// The camera section of the system part: the number of cameras, then the model and capture
// mode of each camera the sensor has.
#include "dll/document/doc_writer.h"

class CStCameraDocWriter final : public CDocWriter {
public:
    constexpr CStCameraDocWriter() = default;
    // Four camera blocks for the setting "3 - 4 sets", two for every other value.
    void Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level) override;
};

extern CStCameraDocWriter gStCameraDocWriter;
