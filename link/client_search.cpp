// The sensor search: one UDP broadcast, the answers that the result server hands over, the
// report after one second; and a station entered by hand.
#include <algorithm>
#include <cstring>

#include "link/client_worker.h"
#include "link/rda410sp_ini.h"
#include "link/worker_code.h"
#include "platform/format.h"

namespace {

constexpr std::string_view kSearchRequest = "rda410req";
constexpr int kSearchArmed = 2;
// The search mode of the loader's option dialog and of gleanor.
constexpr int kOptionSearchMode = 4;

} // namespace

void CClientWorker::OnSearch(const QueueMessage& message, Args args)
{
    switch (message.code) {
    case WC_SEARCH:
        StartSearch(args);
        break;
    case WC_SEARCH_TIMEOUT:
        // A search ended already (its timer refused, a registration left from an earlier one)
        // is not ended twice.
        if (searching_)
            EndSearch();
        break;
    case WC_SEARCH_REPLY:
        // An answer names at least its address and its station; a missing model is empty.
        if (args.size() >= 5)
            OnSearchReply(args);
        break;
    default:
        break;
    }
}

void CClientWorker::StartSearch(Args args)
{
    hostAddress1_ = {};
    hostAddress2_ = {};
    hasHostAddress2_ = false;
    stations_ = {};
    searching_ = true;
    const bool timed = Queue().RequestTimer(kOwnChannel, WC_SEARCH_TIMEOUT, kSearchMs) == 0;
    FindHostAddress();
    // The search goes on after a host error: its timer still ends it.
    armed_ = kSearchArmed;
    searchMode_ = ArgInt(args, 0) & 0xff;
    searchDuplicateRule_ = ArgInt(args, 1);
    searchStation_ = ArgInt(args, 2);
    Queue().Post(kOwnChannel, QUEUE_GUI, WN_SEARCH_STARTED);
    // A search whose timer was refused (every timer taken, the request lost) would never end,
    // and whoever waits for its end would wait for good: it ends at once, with what it found.
    if (!timed)
        EndSearch();
}

void CClientWorker::FindHostAddress()
{
    hostAddress1_ = {};
    hostAddress2_ = {};
    hasHostAddress2_ = false;
    stations_ = {};
    const HostAddresses host = options_.network.lookUp();
    int error = host.error;
    if (error == 0) {
        hostAddress1_ = host.first;
        if (host.second) {
            hostAddress2_ = *host.second;
            hasHostAddress2_ = true;
        }
        if (SendSearchRequest() != 0)
            error = TE_SEARCH_SEND;
    }
    if (error != 0)
        Queue().PostInt2(kOwnChannel, QUEUE_GUI, WN_HOST_ERROR, error, -1);
}

int CClientWorker::SendSearchRequest()
{
    CRda410spIni ini;
    ini.SetFileName(RDA410SP_INI_NAME);
    const int port = PortOrDefault(ini.GetEtherValue(ETHER_BROADCASTPORT), DEFAULT_BROADCASTPORT);
    // The first three bytes as a /24 network, whatever the real subnet mask is.
    const std::string destination = Format("%d.%d.%d.255", hostAddress1_[0], hostAddress1_[1], hostAddress1_[2]);
    return options_.network.sendBroadcast(destination, port, kSearchRequest) ? 0 : -1;
}

void CClientWorker::OnSearchReply(Args args)
{
    const int station = ArgInt(args, 4) & 0xff;
    StationEntry& entry = stations_[static_cast<size_t>(station)];
    if (entry.found != 0) {
        if (searchDuplicateRule_ != 0 || station == searchStation_)
            ++duplicateCount_;
    } else {
        // The first answer of a station is kept.
        entry.found = 1;
        for (size_t i = 0; i < entry.address.size(); ++i)
            entry.address[i] = static_cast<uint8_t>(ArgInt(args, i));
        std::memset(entry.model, 0, sizeof entry.model);
        if (args.size() > 5)
            std::strncpy(entry.model, args[5], sizeof entry.model - 1);
    }
    // The hit names this answer's address, also for a station that answered before.
    Queue().PostInt2(kOwnChannel, QUEUE_GUI, WN_SEARCH_HIT, station, ArgInt(args, 3) & 0xff);
}

void CClientWorker::EndSearch()
{
    searching_ = false;
    // A transfer started meanwhile keeps its arming.
    if (armed_ == kSearchArmed)
        armed_ = 0;
    const bool option = searchMode_ == kOptionSearchMode;
    if (duplicateCount_ > 0) {
        Queue().PostInt2Str(kOwnChannel, QUEUE_GUI, option ? WN_SEARCH_DUPLICATE : WN_OP_FAILED, TE_DUPLICATE_STATION,
                            duplicateCount_, "");
    } else {
        const auto found = std::count_if(stations_.begin(), stations_.end(),
                                         [](const StationEntry& s) { return s.found != 0; });
        Queue().PostInt(kOwnChannel, QUEUE_GUI, option ? WN_SEARCH_DONE_OPTION : WN_SEARCH_DONE,
                        static_cast<int>(found));
    }
    duplicateCount_ = 0;
    searchMode_ = 0;
    searchDuplicateRule_ = 0;
    searchStation_ = 0;
}

void CClientWorker::OnSetStationIp(const QueueMessage&, Args args)
{
    if (args.size() != 5)
        return;
    const int station = ArgInt(args, 4);
    if (station < 0 || station > 255)
        return;
    StationEntry& entry = stations_[static_cast<size_t>(station)];
    for (size_t i = 0; i < entry.address.size(); ++i)
        entry.address[i] = static_cast<uint8_t>(ArgInt(args, i));
    entry.found = 1;
}
