/*
 * Collects the files of an upgrade in memory and writes them out together. Answer joins blocks in
 * blocks_, moves each complete file to waiting_, and stores everything waiting once the file of
 * D33 is complete. D33 therefore has to come last.
 */
#include "sim/sim_upgrade.h"

#include "sim/sim_store.h"

namespace {

struct UpgradeCommand {
    std::string_view command;
    std::string_view file; // empty: the model's file
};

constexpr UpgradeCommand kUpgradeCommands[] = {
    {"D34", "protect.enc"}, {"D30", "fpga.mot"}, {"D31", "boot.mot"}, {"D32", ""}, {"D33", "upgrade.inf"},
};

constexpr std::string_view kModels[][2] = {
    {"RDA410K ", "rda410k"},  {"RDA430K ", "rda430k"},  {"RDC470K ", "rdc470k"},
    {"RDA410KT", "rda410kt"}, {"RDA430KT", "rda430kt"}, {"RDC470KT", "rdc470kt"},
};

const UpgradeCommand* Find(std::string_view command)
{
    for (const UpgradeCommand& u : kUpgradeCommands)
        if (u.command == command)
            return &u;
    return nullptr;
}

} // namespace

// Compares all 8 characters, blanks included.
std::string SimModelFileName(std::string_view model)
{
    for (const auto& [field, name] : kModels)
        if (model == field)
            return std::string(name);
    return "rda410k";
}

bool SimUpgrade::Handles(std::string_view command)
{
    return Find(command) != nullptr;
}

std::string SimUpgrade::Answer(const SimRequest& request)
{
    // Relies on Handles having accepted the command, since Find may give null.
    const UpgradeCommand& u = *Find(request.command);
    const std::optional<SimFileData> data = SplitFileData(request.data, kFileFields);
    if (options_.firmwareDir.empty() || !data) {
        blocks_.Drop();
        return "41";
    }
    // Only D32 has no fixed name: model "RDA430KT" gives "rda430kt.mot".
    const std::string file = u.file.empty() ? SimModelFileName(options_.model) + ".mot" : std::string(u.file);
    switch (blocks_.Add(file, data->fields[0], data->fields[1], data->bytes)) {
    case SimBlockJoin::Take::refused:
        return "41";
    case SimBlockJoin::Take::more:
        return "00";
    default:
        break;
    }
    // A file sent again before D33 replaces its earlier bytes.
    waiting_[file] = blocks_.TakeFile();
    if (u.command != "D33")
        return "00";
    bool stored = true;
    for (const auto& [name, bytes] : waiting_)
        stored = SimStoreFile(options_.firmwareDir, name, bytes) && stored;
    waiting_.clear();
    return stored ? "00" : "41";
}
