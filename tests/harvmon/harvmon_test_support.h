#pragma once
// What the tests of gleanor's data classes share: the real conversion library bound once per
// test program, records built in the result-data layout, column definitions, and a progress
// receiver that records what it is told.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "dll/exports/exports.h"
#include "harvmon/csv_output.h"
#include "link/result_store.h"
#include "platform/system_time.h"

class CSetupDllBinder;

// The built conversion library, loaded through the binder from a program folder of its own.
const CSetupDllBinder& LibraryBinder();

// Result data as the sensors push it: per module the camera index and the image number,
// then the values, least significant byte first.
class ResultDataBuilder {
public:
    ResultDataBuilder& Module(int32_t camera, int32_t imageNumber);
    // The low `bytes` bytes of the value.
    ResultDataBuilder& Unsigned(uint64_t value, int bytes);
    ResultDataBuilder& Double(double value);
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// A record with everything it points to.
struct TestRecord {
    std::string data;
    ImageList images;
    std::string info; // the image information text
    SystemTime arrival;

    // The record as the result store hands it out; valid while this object lives.
    ResultRecord Get();
};

// "objtype = 0001", "judgement = ", "day = ", "time = " and one "image = " line per name,
// each ended by CR LF.
std::string ImageInfoText(const std::string& judgement, const std::string& day, const std::string& time,
                          const std::vector<std::string>& imageNames);

SystemTime MakeTime(int year, int month, int day, int hour, int minute, int second);

// A column definition as ReadSetupFile gives it.
ResultItemDef MakeItem(int module, const char* moduleName, const char* model, const char* name, int size,
                       int width, int decimals);

// Records every call, in order, from any thread.
class RecordingProgress : public CsvProgress {
public:
    struct Call {
        bool step; // StepOutput, else Progress
        int value;
        friend bool operator==(const Call&, const Call&) = default;
    };
    void StepOutput(int rangeEnd) override;
    void Progress(int position) override;
    std::vector<Call> Calls() const;

private:
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

std::string ReadFile(const std::string& path);
