/*
 * Turns plain test values into the structures the data classes take in, and catches what they give
 * back. ResultDataBuilder appends to one byte string, so the order of the chained calls is the
 * order of the fields, and its typed calls all end in Unsigned. A TestRecord owns the memory its
 * ResultRecord points into. Failures in the helpers are reported to GoogleTest without stopping
 * the running test.
 */
#include "tests/harvmon/harvmon_test_support.h"

#include <cstring>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/setup_dll_binder.h"
#include "harvmon/replay_time.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/support/temp_folder.h"

const CSetupDllBinder& LibraryBinder()
{
    // The library stays loaded for the whole test program; its folder only while loading.
    static const CSetupDllBinder* binder = [] {
        // Allocated and not deleted, so no destructor unloads the library at program exit while
        // other static objects may still use it.
        auto* loaded = new CSetupDllBinder;
        ScopedProgramFolder folder;
        const std::string link = folder.Path() + EditionFileName(1);
        // The link must exist before the binder searches the folder. A failure is reported once,
        // in the test that calls first; later callers get the same binder without a library.
        if (::symlink(RDA410SP_LIBRARY_PATH, link.c_str()) != 0 || !loaded->LoadNewestDll())
            ADD_FAILURE() << "the conversion library does not load from " << RDA410SP_LIBRARY_PATH;
        return loaded;
    }();
    return *binder;
}

ResultDataBuilder& ResultDataBuilder::Module(int32_t camera, int32_t imageNumber)
{
    Unsigned(static_cast<uint32_t>(camera), 4);
    return Unsigned(static_cast<uint32_t>(imageNumber), 4);
}

ResultDataBuilder& ResultDataBuilder::Unsigned(uint64_t value, int bytes)
{
    // Takes the low byte first and shifts the rest down: 513 in two bytes becomes 01 02.
    for (int i = 0; i < bytes; ++i, value >>= 8)
        bytes_ += static_cast<char>(value & 0xFF);
    return *this;
}

ResultDataBuilder& ResultDataBuilder::Double(double value)
{
    uint64_t bits = 0;
    // Copies the bit pattern, not the numeric value; 2.5 is 0x4004000000000000 and ends up as six
    // zero bytes, 04, 40.
    std::memcpy(&bits, &value, sizeof bits);
    return Unsigned(bits, 8);
}

ResultRecord TestRecord::Get()
{
    ResultRecord record;
    // Points into this object's strings, so changing data or info afterwards can leave the record
    // dangling. Empty data is passed as null with length 0.
    record.data = data.empty() ? nullptr : data.data();
    record.dataLength = static_cast<uint32_t>(data.size());
    record.images = &images;
    record.imageInfo = info.empty() ? nullptr : info.data();
    record.imageInfoLength = static_cast<uint32_t>(info.size());
    record.name = info.empty() ? "" : "image.inf";
    record.arrivalTime = arrival;
    return record;
}

std::string ImageInfoText(const std::string& judgement, const std::string& day, const std::string& time,
                          const std::vector<std::string>& imageNames)
{
    std::string text = "objtype = 0001\r\njudgement = " + judgement + "\r\nday = " + day + "\r\ntime = " + time + "\r\n";
    for (const std::string& name : imageNames)
        text += "image = " + name + "\r\n";
    return text;
}

SystemTime MakeTime(int year, int month, int day, int hour, int minute, int second)
{
    return DateTime(year, month, day, hour, minute, second);
}

ResultItemDef MakeItem(int module, const char* moduleName, const char* model, const char* name, int size,
                       int width, int decimals)
{
    ResultItemDef item;
    item.moduleNo = module;
    // At most size - 1 bytes are copied and a longer text is cut. The last byte is not written
    // here, so the terminator relies on the item starting out zeroed.
    std::strncpy(item.moduleName, moduleName, sizeof item.moduleName - 1);
    std::strncpy(item.modelNo, model, sizeof item.modelNo - 1);
    std::strncpy(item.name, name, sizeof item.name - 1);
    item.size = size;
    item.columnFrom = width;
    item.columnTo = decimals;
    return item;
}

void RecordingProgress::StepOutput(int rangeEnd)
{
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back({true, rangeEnd});
}

void RecordingProgress::Progress(int position)
{
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back({false, position});
}

std::vector<RecordingProgress::Call> RecordingProgress::Calls() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy made under the lock, which the caller can compare while calls still arrive.
    return calls_;
}

std::string ReadFile(const std::string& path)
{
    std::string text;
    EXPECT_TRUE(ReadWholeFile(path, text)) << path;
    return text;
}
