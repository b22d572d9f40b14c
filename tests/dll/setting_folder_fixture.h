#pragma once
// A folder of setting data as a sensor keeps it, built from texts through the library's
// converters: system.sys, and per object number a .typ with a mix of module types, its
// .inf and .bif, and a reference image .bmp; in the sensor's byte order or the PC's.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dll/engine/param_text.h"
#include "dll/engine/text_version.h"
#include "dll/objtype/object_inf.h"
#include "dll/objtype/objtype_setting.h"
#include "dll/system/system_conv.h"
#include "platform/files.h"
#include "platform/stdio_file.h"
#include "tests/dll/record_test_support.h"

namespace setting_fixture {

using record_test::MapOf;

inline std::string Bytes(const std::vector<uint8_t>& record)
{
    return std::string(reinterpret_cast<const char*>(record.data()), record.size());
}

// The system text of the fixture: Single trigger unless told, so every object number has a
// default camera.
inline std::string SystemText(bool sensorOrder, int triggerMode = 0, int cameraNumber = 0)
{
    static const char* const kTriggerModes[] = {"Single", "Independent"};
    static const char* const kCameraNumbers[] = {"One2Two", "Three2Four"};
    return std::string("System.VersionNO=5000717\nSystem.ModelName=RDA410K\nSystem.Endian=") +
           (sensorOrder ? "TRUE" : "FALSE") + "\nSystem.StCamera.CameraNumber=" + kCameraNumbers[cameraNumber & 1] +
           "\nSystem.StIo.SystemTrigger.TriggerMode=" + kTriggerModes[triggerMode & 1] +
           "\nSystem.TriggerObjtypeNum_0=16\nSystem.CurrentObjtypeNum=2\nSystem.Variable_4.VariableName=Lot\n";
}

// An object type whose modules run through the module codes from a start of its own.
inline std::string ObjtypeText(int objectNumber)
{
    static const char* const kCodes[] = {"Capture", "GraySearch", "Edge",   "Area",  "Blob",    "Position",
                                         "Numeric", "Geometry",   "Wait",   "Lux",   "ASearch", "CSearch",
                                         "Defect",  "LSearch",    "Shape",  "Pitch", "Point",   "Frame"};
    std::string text;
    const int count = 4 + objectNumber % 5;
    for (int i = 0; i < count; ++i) {
        const char* code = kCodes[(objectNumber * 3 + i) % std::size(kCodes)];
        text += "Set_Module.Name_" + std::to_string(i) + "=" + code + std::to_string(i) + "\n";
        text += "Set_Module.Code_" + std::to_string(i) + "=" + code + "\n";
    }
    text += "Set_Caribration.CoefficientX_2=" + std::to_string(1000000 + objectNumber) + "\n";
    text += "Set_Statistic.Execute=DataSampling\nSet_Variable_0.VariableName=Count\n";
    return text;
}

struct ObjectFiles {
    std::vector<uint8_t> inf, typ, bif;
};

// The three object files of an object number, built in the byte order asked for; the
// modules that name no camera take defaultCamera (by default the camera of a Single or
// One2Two system).
inline ObjectFiles BuildObject(int objectNumber, bool sensorOrder, int defaultCamera = -1)
{
    const uint8_t swap = sensorOrder ? 1 : 0;
    ObjectFiles files{std::vector<uint8_t>(kObjectInfSize), std::vector<uint8_t>(kObjtypeSettingSize),
                      std::vector<uint8_t>(kRefImgInfSize)};
    const ParamKeyMap inf =
        MapOf("ObjectInf.Inf_Regist=1\nObjectInf.Inf_Name=Type " + std::to_string(objectNumber) + "\n");
    CObjectInfConv().FromText(&inf, files.inf.data(), swap, "", -1);
    const ParamKeyMap typ = MapOf(ObjtypeText(objectNumber));
    CObjtypeSettingConv typConv;
    typConv.SetDefaultCamera(defaultCamera >= 0 ? defaultCamera : 0);
    typConv.FromText(&typ, files.typ.data(), swap, "", -1);
    const ParamKeyMap bif = MapOf("RefImgInf.Inf_Regist=1\nRefImgInf.Inf_Name=ref" + std::to_string(objectNumber) +
                                  "\nRefImgInf.Inf_Time.Year=2026\nRefImgInf.Inf_Time.Month=12\n"
                                  "RefImgInf.Inf_Time.Sec=" +
                                  std::to_string(objectNumber % 60) + "\n");
    CRefImgInfConv().FromText(&bif, files.bif.data(), swap, "", -1);
    return files;
}

inline std::vector<uint8_t> BuildSystem(const std::string& text)
{
    std::vector<uint8_t> record(kSystemSize);
    const ParamKeyMap map = MapOf(text);
    CSystemConv().FromText(&map, record.data(), 0, "", 0); // byte order from the text's Endian
    return record;
}

inline std::string ObjectTitle(int objectNumber)
{
    char title[8];
    std::snprintf(title, sizeof title, "%04d", objectNumber);
    return title;
}

using Files = std::map<std::string, std::string>;

// Every entry of a folder (ending with '/') with its contents: "<folder>" for a sub-folder,
// "<unreadable>" for a file that cannot be read.
inline Files ReadFolder(const std::string& folder)
{
    Files files;
    std::vector<FolderEntry> entries;
    ListFolder(folder, entries);
    for (const FolderEntry& e : entries) {
        std::string contents = "<folder>";
        if (!e.isFolder && !ReadWholeFile(folder + e.name, contents))
            contents = "<unreadable>";
        files[e.name] = contents;
    }
    return files;
}

// Writes the whole folder (ending with '/'); false when a file cannot be written.
inline bool BuildSettingFolder(const std::string& folder, bool sensorOrder, const std::vector<int>& objectNumbers)
{
    bool ok = WriteWholeFile(folder + "system.sys", Bytes(BuildSystem(SystemText(sensorOrder))));
    for (const int n : objectNumbers) {
        const ObjectFiles files = BuildObject(n, sensorOrder);
        const std::string title = folder + ObjectTitle(n);
        ok = ok && WriteWholeFile(title + ".inf", Bytes(files.inf)) && WriteWholeFile(title + ".typ", Bytes(files.typ)) &&
             WriteWholeFile(title + ".bif", Bytes(files.bif)) &&
             WriteWholeFile(title + ".bmp", "BM reference image " + std::to_string(n));
    }
    return ok;
}

// The data version text at the start of a system file, in place of the one it holds.
inline bool PutVersion(const std::string& path, const char* version)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes) || bytes.size() < 8)
        return false;
    std::memset(bytes.data(), 0, 8);
    std::memcpy(bytes.data(), version, std::strlen(version));
    return WriteWholeFile(path, bytes);
}

// A sensor-order set whose system.tmp names its own version, so that VersionConvert mode 1
// runs the whole text round and the byte-order pass.
inline bool BuildVersionedSettingFolder(const std::string& folder, const std::vector<int>& objectNumbers)
{
    std::string system;
    return BuildSettingFolder(folder, true, objectNumbers) && ReadWholeFile(folder + "system.sys", system) &&
           WriteWholeFile(folder + "system.tmp", system.substr(0, 8));
}

} // namespace setting_fixture
