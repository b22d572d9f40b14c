#pragma once
// What the result server's tests share: frames and replies built here (never by the link code
// under test), the stored records as plain bytes, and the fixture that runs a result server
// on a port the system picks, with the main window's stand-in taking its notices.
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "link/result_server.h"
#include "tests/support/main_window_stand_in.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"

// A sensor's request frame.
std::string Request(int station, std::string_view command, std::string_view data);
// The server's reply without data.
std::string Reply(int station, std::string_view command, int status);

// The data of result frames: the fields, then the bytes.
std::string N00(int parts, int index, int type, std::string_view bytes);
std::string N01(int parts, int index, std::string_view name, std::string_view bytes);
std::string N02(std::string_view bytes);

// Distinct bytes of any value for each seed.
std::string Bytes(size_t count, int seed);

// One stored result as plain bytes.
struct Stored {
    std::string data;
    std::vector<std::pair<std::string, std::string>> images; // name, bytes
    std::string info;
    std::string name;
};
std::vector<Stored> Records(CResultStore& store, int station, int type);

// The 64-bit FNV-1a hash the simulator reports, over what was stored: for every record its
// image information, its images in order, then its data.
std::string StoredHash(CResultStore& store, int station, int type);
// The same over records taken out of a store.
std::string HashOf(const std::vector<Stored>& records);

// The result server of a test: a program folder whose rda410sp.ini lets the system pick the
// port, a link context, the main window's stand-in taking notices, and the server thread.
class ResultServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual std::chrono::microseconds FrameWait() const { return std::chrono::seconds(32); }

    void SetSampling(SamplingState state) { context_.samplingState = state; }
    // The texts of the notices of a code taken so far, in order.
    std::vector<std::string> Texts(int32_t code) const;
    bool Connect(RawConnection& peer) const { return peer.Connect(port_); }
    // Sends the frames, closes the sending side and returns everything the server sent
    // until it closed the connection.
    std::string Exchange(int station, const std::vector<std::pair<std::string, std::string>>& frames);
    // The simulator's arguments that point its push at this server, and more.
    std::vector<std::string> SimArgs(std::vector<std::string> more) const;

    ScopedProgramFolder program_;
    LinkContext context_;
    MainWindowStandIn window_{context_.queue};
    std::thread server_;
    int port_ = 0;
};
