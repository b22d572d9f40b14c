// The result server on loopback: frames a test writes byte for byte on raw sockets (every
// sampling state, search answers, hostile numbers and names, the end of connections and of
// the server), then the simulated sensor pushing results and misbehaving on purpose. Frames
// and replies come from the tests' own helpers, never from the link code under test; nothing
// waits on a clock.
#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "link/result_server.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/link/loopback.h"
#include "tests/link/result_server_support.h"

namespace {

using namespace std::chrono_literals;

// ---- sampling states ----------------------------------------------------------------------

struct StateCase {
    const char* name;
    SamplingState state;
    int selector;
    std::vector<int> replies; // status of each reply in order: N02, the N01 frames answered, N00
    bool dataKept;
    bool imagesKept;
    bool stored;
};

class ResultServerStates : public ResultServerTest, public ::testing::WithParamInterface<StateCase> {};

// N02, two image files of two parts each, and result data of three parts.
TEST_P(ResultServerStates, OneResultWithTwoImages)
{
    const StateCase& c = GetParam();
    SetSampling(c.state);
    context_.storeSelector = c.selector;
    const std::string info = "objtype = 0012\r\nimage = A001.bmp\r\nimage = A002.bmp\r\n";
    const std::string image1 = Bytes(2 * LINK_BLOCK_SIZE - 5, 1);
    const std::string image2 = Bytes(LINK_BLOCK_SIZE + 1, 2);
    const std::string data = Bytes(2 * LINK_BLOCK_SIZE + 100, 3);
    const auto part = [](const std::string& bytes, int index) {
        return std::string_view(bytes).substr(static_cast<size_t>(index) * LINK_BLOCK_SIZE, LINK_BLOCK_SIZE);
    };
    const std::string got = Exchange(5, {{"N02", N02(info)},
                                         {"N01", N01(2, 0, "A001.bmp", part(image1, 0))},
                                         {"N01", N01(2, 1, "A001.bmp", part(image1, 1))},
                                         {"N01", N01(2, 0, "A002.bmp", part(image2, 0))},
                                         {"N01", N01(2, 1, "A002.bmp", part(image2, 1))},
                                         {"N00", N00(3, 0, 12, part(data, 0))},
                                         {"N00", N00(3, 1, 12, part(data, 1))},
                                         {"N00", N00(3, 2, 12, part(data, 2))}});
    std::string expected;
    for (size_t i = 0; i < c.replies.size(); ++i) {
        const bool last = i + 1 == c.replies.size();
        expected += Reply(5, last ? "N00" : i == 0 ? "N02" : "N01", c.replies[i]);
    }
    EXPECT_EQ(got, expected);

    // One notice 23 for each reply 00: station, type (of the latest N00), part kind, 0, "".
    std::vector<std::string> notices;
    for (size_t i = 0; i < c.replies.size(); ++i) {
        if (c.replies[i] != 0)
            continue;
        const bool last = i + 1 == c.replies.size();
        notices.push_back(Format("5 %d %d 0 ", last ? 12 : 0, last ? 0 : i == 0 ? 2 : 1));
    }
    ASSERT_TRUE(window_.WaitForCode(WN_RESULT_STORED, notices.size()));
    EXPECT_EQ(Texts(WN_RESULT_STORED), notices);
    EXPECT_EQ(Texts(WN_FRAME_RECEIVED).size(), 8u);

    CResultStore& filled = context_.stores[c.selector == 1 ? 1 : 0];
    CResultStore& other = context_.stores[c.selector == 1 ? 0 : 1];
    EXPECT_FALSE(other.HasRecords(-1, -1));
    const std::vector<Stored> records = Records(filled, 5, 12);
    ASSERT_EQ(records.size(), c.stored ? 1u : 0u);
    EXPECT_EQ(context_.receivedResultCount, c.stored && c.dataKept ? 1 : 0);
    EXPECT_EQ(context_.receivedImageCount, c.imagesKept ? 2 : 0);
    if (!c.stored)
        return;
    const Stored& r = records[0];
    EXPECT_EQ(r.data, c.dataKept ? data : std::string());
    if (c.imagesKept) {
        ASSERT_EQ(r.images.size(), 2u);
        EXPECT_EQ(r.images[0], std::make_pair(std::string("A001.bmp"), image1));
        EXPECT_EQ(r.images[1], std::make_pair(std::string("A002.bmp"), image2));
        EXPECT_EQ(r.info, info);
        EXPECT_EQ(r.name, "image.inf");
    } else {
        EXPECT_TRUE(r.images.empty());
        EXPECT_TRUE(r.info.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sampling, ResultServerStates,
    ::testing::Values(StateCase{"results_and_images", SAMPLING_RESULTS_AND_IMAGES, 0, {0, 0, 0, 0}, true, true, true},
                      StateCase{"second_store", SAMPLING_RESULTS_AND_IMAGES, 1, {0, 0, 0, 0}, true, true, true},
                      StateCase{"images", SAMPLING_IMAGES, 0, {0, 0, 0, 0}, false, true, true},
                      StateCase{"results", SAMPLING_RESULTS, 0, {20, 20, 20, 20, 20, 0}, true, false, true},
                      StateCase{"stopped", SAMPLING_STOPPED, 0, {20, 20, 20, 20, 20, 0}, false, false, false},
                      StateCase{"output_data", SAMPLING_OUTPUT_DATA, 0, {20, 20, 20, 20, 20, 0}, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultServerTest, ImageNoticesCarryTheTypeOfTheLatestResult)
{
    SetSampling(SAMPLING_RESULTS_AND_IMAGES);
    const std::string got = Exchange(1, {{"N02", N02("a")}, {"N01", N01(1, 0, "A.bmp", "x")}, {"N00", N00(1, 0, 7, "d")},
                                         {"N02", N02("b")}, {"N01", N01(1, 0, "B.bmp", "y")}, {"N00", N00(1, 0, 9, "e")}});
    EXPECT_EQ(got, Reply(1, "N02", 0) + Reply(1, "N01", 0) + Reply(1, "N00", 0) + Reply(1, "N02", 0)
                       + Reply(1, "N01", 0) + Reply(1, "N00", 0));
    ASSERT_TRUE(window_.WaitForCode(WN_RESULT_STORED, 6));
    EXPECT_EQ(Texts(WN_RESULT_STORED),
              (std::vector<std::string>{"1 0 2 0 ", "1 0 1 0 ", "1 7 0 0 ", "1 7 2 0 ", "1 7 1 0 ", "1 9 0 0 "}));
    EXPECT_EQ(Records(context_.stores[0], 1, 7).at(0).images.at(0).second, "x");
    EXPECT_EQ(Records(context_.stores[0], 1, 9).at(0).images.at(0).second, "y");
}

// The writer's removals set aside what the connections made for the records on their heaps
// (each record, and here each of its parts, all small); each result a connection answers frees
// more of those than it leaves, so that however many small parts the results have, they never
// pile up while a run goes on; once the writer has emptied the stores nothing of them stays.
TEST_F(ResultServerTest, WhatTheWritersRemovalsSetAsideNeverPilesUp)
{
    SetSampling(SAMPLING_RESULTS_AND_IMAGES);
    const auto result = [](int type) {
        std::vector<std::pair<std::string, std::string>> frames{{"N02", N02("info")}};
        for (int image = 0; image < 5; ++image)
            frames.emplace_back("N01", N01(1, 0, "a_name_longer_than_a_short_string.bmp", Bytes(900, type + image)));
        frames.emplace_back("N00", N00(1, 0, type, "data"));
        return frames;
    };
    // What one removed result leaves: the record and its seven small rooms.
    constexpr size_t kOneResult = 8;
    size_t most = 0;
    for (int round = 1; round <= 20; ++round) {
        Exchange(4, result(round));
        ASSERT_TRUE(window_.WaitForCode(WN_RESULT_STORED, static_cast<size_t>(round) * 7));
        ASSERT_EQ(context_.stores[0].RemoveFirstRecords(4, round, CResultStore::kRemoveBatch), 1) << round;
        EXPECT_EQ(context_.resultBuffers.HeldBytes(), 0u) << "all room counted back at the removal";
        most = std::max(most, context_.resultBuffers.SetAsideCount());
    }
    EXPECT_GT(most, 0u);
    EXPECT_LE(most, kOneResult) << "freed as fast as results are removed";

    Exchange(4, result(30));
    ASSERT_TRUE(window_.WaitForCode(WN_RESULT_STORED, 21 * 7));
    EXPECT_EQ(Records(context_.stores[0], 4, 30).at(0).images.at(4).second, Bytes(900, 34));
    ASSERT_EQ(context_.stores[0].RemoveFirstRecords(4, 30, 1), 1);
    EXPECT_GT(context_.resultBuffers.SetAsideCount(), 0u);
    context_.stores[0].RemoveAll();
    EXPECT_EQ(context_.resultBuffers.SetAsideCount(), 0u);
}

TEST_F(ResultServerTest, AnInformationFrameDropsThePendingImages)
{
    SetSampling(SAMPLING_RESULTS_AND_IMAGES);
    const std::string got = Exchange(2, {{"N02", N02("first")}, {"N01", N01(1, 0, "A.bmp", "old")},
                                         {"N02", N02("second")}, {"N01", N01(1, 0, "B.bmp", "new")},
                                         {"N00", N00(1, 0, 3, "d")}});
    EXPECT_EQ(got, Reply(2, "N02", 0) + Reply(2, "N01", 0) + Reply(2, "N02", 0) + Reply(2, "N01", 0) + Reply(2, "N00", 0));
    const std::vector<Stored> records = Records(context_.stores[0], 2, 3);
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].images.size(), 1u);
    EXPECT_EQ(records[0].images[0], std::make_pair(std::string("B.bmp"), std::string("new")));
    EXPECT_EQ(records[0].info, "second");
}

// The bytes of a part run to its length; a comma behind them may be there or not.
TEST_F(ResultServerTest, ACommaBehindTheBytesIsNotPartOfThem)
{
    SetSampling(SAMPLING_RESULTS_AND_IMAGES);
    const std::string got = Exchange(3, {{"N02", N02("inf") + ","}, {"N01", N01(1, 0, "A.bmp", "img") + ","},
                                         {"N00", N00(1, 0, 4, "dat") + ","}});
    EXPECT_EQ(got, Reply(3, "N02", 0) + Reply(3, "N01", 0) + Reply(3, "N00", 0));
    const std::vector<Stored> records = Records(context_.stores[0], 3, 4);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].info, "inf");
    EXPECT_EQ(records[0].images.at(0).second, "img");
    EXPECT_EQ(records[0].data, "dat");
}

// Any other command ends the connection without a reply, once its frame has been announced.
TEST_F(ResultServerTest, AnotherCommandClosesAfterItsNotice)
{
    SetSampling(SAMPLING_RESULTS_AND_IMAGES);
    RawConnection peer;
    ASSERT_TRUE(Connect(peer));
    ASSERT_TRUE(peer.Send(Request(1, "D00", "")));
    EXPECT_EQ(peer.ReceiveToEnd(), "");
    ASSERT_TRUE(window_.WaitForCode(WN_FRAME_RECEIVED));
    EXPECT_TRUE(Texts(WN_RESULT_STORED).empty());
}

// ---- search answers -------------------------------------------------------------------------

struct SearchCase {
    const char* name;
    int headerStation;
    std::string data;
    std::string entered; // the text of 3001 to the worker; empty: no reply, nothing entered
};

class ResultServerSearch : public ResultServerTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(ResultServerSearch, AnswerIsRepliedToAndEntered)
{
    const SearchCase& c = GetParam();
    const std::string got = Exchange(c.headerStation, {{"N10", c.data}});
    if (c.entered.empty()) {
        EXPECT_EQ(got, "");
        EXPECT_EQ(context_.queue.CountMessages(QUEUE_WORKER), 0);
        return;
    }
    // Replied to the station of the header; the connection ends after the reply.
    EXPECT_EQ(got, Reply(c.headerStation, "N10", 0));
    ASSERT_EQ(context_.queue.CountMessages(QUEUE_WORKER), 1);
    QueueMessage message;
    ASSERT_EQ(context_.queue.Receive(QUEUE_WORKER, message), 0);
    EXPECT_EQ(message.code, WC_SEARCH_REPLY);
    EXPECT_EQ(message.sender, static_cast<uint32_t>(QUEUE_SERVER));
    EXPECT_EQ(std::string(message.text), c.entered);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ResultServerSearch,
    ::testing::Values(SearchCase{"station_1f", 0x1f, ",1f,c0a80114,RDA410K ,", "192 168 1 20 31 RDA410K "},
                      SearchCase{"table_takes_data_station", 0x05, ",1F,0A000001,M,", "10 0 0 1 31 M"},
                      SearchCase{"other_characters_count_0", 1, ",1,zza8011x,M,", "0 168 1 16 1 M"},
                      SearchCase{"empty_model", 2, ",02,c0a80114,,", "192 168 1 20 2 "},
                      SearchCase{"model_of_11", 2, ",02,c0a80114,ABCDEFGHIJK,", "192 168 1 20 2 ABCDEFGHIJK"},
                      SearchCase{"model_to_the_end", 2, ",02,c0a80114,RDA", "192 168 1 20 2 RDA"},
                      SearchCase{"model_of_12", 2, ",02,c0a80114,ABCDEFGHIJKL,", ""},
                      SearchCase{"address_short", 2, ",02,c0a801,M,", ""},
                      SearchCase{"station_missing", 2, ",,c0a80114,M,", ""},
                      SearchCase{"station_too_long", 2, ",102,c0a80114,M,", ""},
                      SearchCase{"fields_missing", 2, ",02,", ""}, SearchCase{"no_data", 2, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- numbers and names that are not trusted -------------------------------------------------

struct BadFrameCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> before; // accepted frames that get no reply
    std::pair<std::string, std::string> bad;
};

class ResultServerBadFrames : public ResultServerTest, public ::testing::WithParamInterface<BadFrameCase> {};

// A frame that breaks a rule ends its connection without a reply; what was pending on it is
// dropped, and the next connection is served as ever.
TEST_P(ResultServerBadFrames, EndTheConnectionAndDropWhatWasPending)
{
    SetSampling(SAMPLING_RESULTS_AND_IMAGES);
    std::vector<std::pair<std::string, std::string>> frames{{"N02", N02("info")}, {"N01", N01(1, 0, "A.bmp", "img")}};
    frames.insert(frames.end(), GetParam().before.begin(), GetParam().before.end());
    frames.push_back(GetParam().bad);
    frames.push_back({"N00", N00(1, 0, 1, "never")});
    EXPECT_EQ(Exchange(1, frames), Reply(1, "N02", 0) + Reply(1, "N01", 0));
    EXPECT_FALSE(context_.stores[0].HasRecords(-1, -1));
    EXPECT_EQ(context_.receivedResultCount, 0);

    EXPECT_EQ(Exchange(1, {{"N00", N00(1, 0, 1, "next")}}), Reply(1, "N00", 0));
    const std::vector<Stored> records = Records(context_.stores[0], 1, 1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].data, "next");
    EXPECT_TRUE(records[0].images.empty());
    EXPECT_TRUE(records[0].info.empty());
}

const std::string kBeyondOneBuffer = Bytes(LINK_BLOCK_SIZE + 92, 9);

INSTANTIATE_TEST_SUITE_P(
    Frames, ResultServerBadFrames,
    ::testing::Values(
        BadFrameCase{"parts_zero", {}, {"N00", N00(0, 0, 1, "ab")}},
        BadFrameCase{"parts_beyond_limit", {}, {"N00", N00(RESULT_MAX_PARTS + 1, 0, 1, "ab")}},
        BadFrameCase{"index_beyond_parts", {}, {"N00", N00(2, 2, 1, "ab")}},
        BadFrameCase{"length_beyond_the_bytes", {}, {"N00", ",1,0,1,5,abcd"}},
        BadFrameCase{"bytes_beyond_the_parts", {}, {"N00", N00(1, 0, 1, kBeyondOneBuffer)}},
        BadFrameCase{"type_beyond_65535", {}, {"N00", N00(1, 0, 65536, "ab")}},
        BadFrameCase{"field_missing", {}, {"N00", ",1,0,1"}},
        BadFrameCase{"number_not_decimal", {}, {"N00", ",1,0x,1,2,ab"}},
        BadFrameCase{"number_negative", {}, {"N00", ",1,-1,1,2,ab"}},
        BadFrameCase{"length_negative", {}, {"N00", ",1,0,1,-2,ab"}},
        BadFrameCase{"type_negative", {}, {"N00", ",1,0,-1,2,ab"}},
        BadFrameCase{"number_with_a_plus", {}, {"N00", ",+1,0,1,2,ab"}},
        BadFrameCase{"no_leading_comma", {}, {"N00", "1,0,1,2,ab"}},
        BadFrameCase{"image_parts_beyond_limit", {}, {"N01", N01(1000000, 0, "B.bmp", "ab")}},
        BadFrameCase{"image_length_beyond_the_bytes", {}, {"N01", ",1,0,B.bmp,9,ab"}},
        BadFrameCase{"image_field_missing", {}, {"N01", ",1,0,B.bmp"}},
        BadFrameCase{"information_length_beyond_the_bytes", {}, {"N02", ",9,ab"}},
        BadFrameCase{"information_beyond_one_block", {}, {"N02", N02(kBeyondOneBuffer)}},
        BadFrameCase{"information_field_missing", {}, {"N02", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- parts out of sequence ------------------------------------------------------------------

struct SequenceCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> frames; // of type 1, images A and B
    std::vector<std::pair<std::string, int>> replies;        // command and status, in order
    std::string data;                                         // stored under type 1; empty: none
    std::vector<std::pair<std::string, std::string>> images;  // of that record
};

class ResultServerSequence : public ResultServerTest, public ::testing::WithParamInterface<SequenceCase> {};

// A part that is not the next of its message passes the message over: nothing of it is kept,
// its last part is answered 20, and the connection goes on; an index 0 restarts an open
// message. A whole result on the same connection is stored whole afterwards.
TEST_P(ResultServerSequence, PassesTheMessageOverAndKeepsTheConnection)
{
    const SequenceCase& c = GetParam();
    SetSampling(SAMPLING_RESULTS_AND_IMAGES);
    std::vector<std::pair<std::string, std::string>> frames = c.frames;
    frames.push_back({"N00", N00(1, 0, 2, "next")});
    std::string expected;
    for (const auto& [command, status] : c.replies)
        expected += Reply(6, command, status);
    expected += Reply(6, "N00", 0);
    EXPECT_EQ(Exchange(6, frames), expected);

    const std::vector<Stored> broken = Records(context_.stores[0], 6, 1);
    ASSERT_EQ(broken.size(), c.data.empty() ? 0u : 1u);
    if (!c.data.empty()) {
        EXPECT_EQ(broken[0].data, c.data);
        EXPECT_EQ(broken[0].images, c.images);
    }
    const std::vector<Stored> next = Records(context_.stores[0], 6, 2);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].data, "next");
    // The images of a result passed over go with it.
    EXPECT_EQ(next[0].images, c.data.empty() ? c.images : decltype(c.images){});
    EXPECT_EQ(context_.receivedResultCount, c.data.empty() ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, ResultServerSequence,
    ::testing::Values(
        SequenceCase{"first_index_not_zero", {{"N00", N00(3, 1, 1, "ab")}, {"N00", N00(3, 2, 1, "cd")}}, {{"N00", 20}}, "", {}},
        SequenceCase{"index_skipped", {{"N00", N00(3, 0, 1, "ab")}, {"N00", N00(3, 2, 1, "cd")}}, {{"N00", 20}}, "", {}},
        SequenceCase{"index_repeated",
                     {{"N00", N00(3, 0, 1, "ab")}, {"N00", N00(3, 1, 1, "cd")}, {"N00", N00(3, 1, 1, "cd")},
                      {"N00", N00(3, 2, 1, "ef")}},
                     {{"N00", 20}}, "", {}},
        SequenceCase{"parts_changed",
                     {{"N00", N00(3, 0, 1, "ab")}, {"N00", N00(4, 1, 1, "cd")}, {"N00", N00(4, 2, 1, "ef")},
                      {"N00", N00(4, 3, 1, "gh")}},
                     {{"N00", 20}}, "", {}},
        SequenceCase{"a_stray_last_part", {{"N00", N00(2, 1, 1, "ab")}}, {{"N00", 20}}, "", {}},
        SequenceCase{"index_zero_restarts",
                     {{"N00", N00(3, 0, 1, "old")}, {"N00", N00(3, 1, 1, "old")}, {"N00", N00(2, 0, 1, "ne")},
                      {"N00", N00(2, 1, 1, "w")}},
                     {{"N00", 0}},
                     "new",
                     {}},
        SequenceCase{"passed_over_then_restarted",
                     {{"N00", N00(3, 0, 1, "ab")}, {"N00", N00(3, 2, 1, "cd")}, {"N00", N00(2, 0, 1, "ne")},
                      {"N00", N00(2, 1, 1, "w")}},
                     {{"N00", 20}, {"N00", 0}},
                     "new",
                     {}},
        SequenceCase{"image_index_skipped",
                     {{"N01", N01(1, 0, "A.bmp", "a")}, {"N01", N01(3, 0, "B.bmp", "ab")}, {"N01", N01(3, 2, "B.bmp", "cd")}},
                     {{"N01", 0}, {"N01", 20}},
                     "",
                     {{"A.bmp", "a"}}},
        SequenceCase{"image_index_zero_restarts",
                     {{"N01", N01(2, 0, "A.bmp", "x")}, {"N01", N01(2, 0, "B.bmp", "y")}, {"N01", N01(2, 1, "B.bmp", "z")},
                      {"N00", N00(1, 0, 1, "d")}},
                     {{"N01", 0}, {"N00", 0}},
                     "d",
                     {{"B.bmp", "yz"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the sampling state of a message ---------------------------------------------------------

// Whether a result's data is kept, and whether the result is stored, are decided at its part 0
// and hold for all of its parts; an image begun while images were not collected is passed over
// when they are collected by its last part. An N02 between the parts (answered at once) tells
// that the part before it was handled.
struct StateChangeCase {
    const char* name;
    SamplingState first;  // while part 0 is handled
    SamplingState second; // while the last part is handled
    std::string command;
    std::vector<int> replies; // the statuses after the N02's: that of the last part
    bool stored;              // a record under type 1
    std::string data;         // its data
    std::vector<std::pair<std::string, std::string>> images;
};

class ResultServerStateChange : public ResultServerTest, public ::testing::WithParamInterface<StateChangeCase> {};

TEST_P(ResultServerStateChange, TheFirstPartDecides)
{
    const StateChangeCase& c = GetParam();
    SetSampling(c.first);
    RawConnection peer;
    ASSERT_TRUE(Connect(peer));
    const bool data = c.command == "N00";
    const auto part = [&](int index, std::string_view bytes) {
        return data ? Request(7, "N00", N00(2, index, 1, bytes)) : Request(7, "N01", N01(2, index, "A.bmp", bytes));
    };
    ASSERT_TRUE(peer.Send(part(0, "ab")));
    const int firstReplies = data ? 0 : 1; // an image refused is answered frame by frame
    ASSERT_TRUE(peer.Send(Request(7, "N02", N02("i"))));
    const bool infoTaken = c.first == SAMPLING_IMAGES || c.first == SAMPLING_RESULTS_AND_IMAGES;
    std::string expected = firstReplies ? Reply(7, "N01", 20) : std::string();
    expected += Reply(7, "N02", infoTaken ? 0 : 20);
    EXPECT_EQ(peer.Receive(expected.size()), expected);

    SetSampling(c.second);
    ASSERT_TRUE(peer.Send(part(1, "cd")));
    std::string last;
    for (const int status : c.replies)
        last += Reply(7, c.command, status);
    if (!data) {
        ASSERT_TRUE(peer.Send(Request(7, "N00", N00(1, 0, 1, "d"))));
    }
    last += data ? std::string() : Reply(7, "N00", 0);
    EXPECT_EQ(peer.Receive(last.size()), last);

    // The next result on the connection is stored whole by the state it begins in.
    ASSERT_TRUE(peer.Send(Request(7, "N00", N00(1, 0, 2, "next"))));
    EXPECT_EQ(peer.Receive(19), Reply(7, "N00", 0));
    peer.ShutdownWrite();
    EXPECT_EQ(peer.ReceiveToEnd(), "");

    const std::vector<Stored> records = Records(context_.stores[0], 7, 1);
    ASSERT_EQ(records.size(), c.stored ? 1u : 0u);
    if (c.stored) {
        EXPECT_EQ(records[0].data, c.data);
        EXPECT_EQ(records[0].images, c.images);
    }
    const bool nextStored = c.second != SAMPLING_STOPPED;
    ASSERT_EQ(Records(context_.stores[0], 7, 2).size(), nextStored ? 1u : 0u);
    if (nextStored) {
        EXPECT_EQ(Records(context_.stores[0], 7, 2)[0].data, "next");
    }
    // Each result begun while no collection ran is counted as answered uncollected.
    EXPECT_EQ(context_.uncollectedResultCount.load(),
              (c.first == SAMPLING_STOPPED ? 1 : 0) + (c.second == SAMPLING_STOPPED ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    States, ResultServerStateChange,
    ::testing::Values(
        // Data begun while not collecting: answered as the state of its part 0 answers it, never stored.
        StateChangeCase{"data_begun_stopped", SAMPLING_STOPPED, SAMPLING_RESULTS, "N00", {0}, false, "", {}},
        // Data begun while only images were collected: the record is stored without it.
        StateChangeCase{"data_begun_with_images_only", SAMPLING_IMAGES, SAMPLING_RESULTS_AND_IMAGES, "N00", {0}, true, "", {}},
        // Data begun while collecting is stored whole, also when the collection ends before
        // its last part.
        StateChangeCase{"data_begun_collecting", SAMPLING_RESULTS, SAMPLING_STOPPED, "N00", {0}, true, "abcd", {}},
        // An image begun while images were not collected: its last part is answered 20 and
        // nothing of it is kept; the result that follows is stored without it.
        StateChangeCase{"image_begun_unkept", SAMPLING_RESULTS, SAMPLING_RESULTS_AND_IMAGES, "N01", {20}, true, "d", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the received image count ------------------------------------------------------------------

// Images are counted as their result is stored, never for images taken while collecting
// that are then dropped: by a result not stored, by an N02 that begins the next result, or by
// the end of the connection. Every frame here is answered 00.
struct ImageCountCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> collected; // while results and images are collected
    SamplingState then;
    std::vector<std::pair<std::string, std::string>> ending;    // after the state changed
    std::vector<std::string> storedImages;
};

class ResultServerImageCount : public ResultServerTest, public ::testing::WithParamInterface<ImageCountCase> {};

TEST_P(ResultServerImageCount, CountsWhatIsStored)
{
    const ImageCountCase& c = GetParam();
    SetSampling(SAMPLING_RESULTS_AND_IMAGES);
    RawConnection peer;
    ASSERT_TRUE(Connect(peer));
    const auto exchange = [&](const std::vector<std::pair<std::string, std::string>>& frames) {
        std::string expected;
        for (const auto& [command, data] : frames) {
            ASSERT_TRUE(peer.Send(Request(3, command, data)));
            expected += Reply(3, command, 0);
        }
        EXPECT_EQ(peer.Receive(expected.size()), expected);
    };
    exchange(c.collected);
    SetSampling(c.then);
    exchange(c.ending);
    peer.ShutdownWrite();
    EXPECT_EQ(peer.ReceiveToEnd(), "");

    const std::vector<Stored> records = Records(context_.stores[0], 3, 5);
    std::vector<std::string> stored;
    for (const Stored& record : records)
        for (const auto& image : record.images)
            stored.push_back(image.first);
    EXPECT_EQ(stored, c.storedImages);
    EXPECT_EQ(context_.receivedImageCount, static_cast<int>(c.storedImages.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Images, ResultServerImageCount,
    ::testing::Values(
        ImageCountCase{"result_stored",
                       {{"N02", N02("i")}, {"N01", N01(1, 0, "A.bmp", "a")}, {"N01", N01(1, 0, "B.bmp", "b")}},
                       SAMPLING_RESULTS_AND_IMAGES,
                       {{"N00", N00(1, 0, 5, "d")}},
                       {"A.bmp", "B.bmp"}},
        // Only results are collected by the result's data: the images taken before go with it.
        ImageCountCase{"result_stored_with_results_only",
                       {{"N02", N02("i")}, {"N01", N01(1, 0, "A.bmp", "a")}},
                       SAMPLING_RESULTS,
                       {{"N00", N00(1, 0, 5, "d")}},
                       {"A.bmp"}},
        ImageCountCase{"sampling_stopped_before_the_result",
                       {{"N02", N02("i")}, {"N01", N01(1, 0, "A.bmp", "a")}, {"N01", N01(1, 0, "B.bmp", "b")}},
                       SAMPLING_STOPPED,
                       {{"N00", N00(1, 0, 5, "d")}},
                       {}},
        ImageCountCase{"output_data_mode_by_the_result",
                       {{"N02", N02("i")}, {"N01", N01(1, 0, "A.bmp", "a")}},
                       SAMPLING_OUTPUT_DATA,
                       {{"N00", N00(1, 0, 5, "d")}},
                       {}},
        ImageCountCase{"dropped_by_the_next_information",
                       {{"N02", N02("i")}, {"N01", N01(1, 0, "A.bmp", "a")}, {"N02", N02("j")},
                        {"N01", N01(1, 0, "B.bmp", "b")}, {"N00", N00(1, 0, 5, "d")}},
                       SAMPLING_RESULTS_AND_IMAGES,
                       {},
                       {"B.bmp"}},
        ImageCountCase{"connection_ended_before_the_result",
                       {{"N02", N02("i")}, {"N01", N01(1, 0, "A.bmp", "a")}},
                       SAMPLING_RESULTS_AND_IMAGES,
                       {},
                       {}}),
    [](const auto& info) { return std::string(info.param.name); });

class ResultServerImageNames : public ResultServerTest, public ::testing::WithParamInterface<std::string> {};

// A file name that could leave the result folder is refused with 20 on each part that
// carries it, and nothing of the image is kept; the result itself is stored.
TEST_P(ResultServerImageNames, AHostileNameIsRefused)
{
    SetSampling(SAMPLING_RESULTS_AND_IMAGES);
    const std::string got = Exchange(4, {{"N02", N02("info")},
                                         {"N01", N01(2, 0, GetParam(), "ab")},
                                         {"N01", N01(2, 1, GetParam(), "cd")},
                                         {"N01", N01(1, 0, "ok.bmp", "ef")},
                                         {"N00", N00(1, 0, 6, "data")}});
    EXPECT_EQ(got, Reply(4, "N02", 0) + Reply(4, "N01", 20) + Reply(4, "N01", 20) + Reply(4, "N01", 0)
                       + Reply(4, "N00", 0));
    ASSERT_TRUE(window_.WaitForCode(WN_RESULT_STORED, 3));
    EXPECT_EQ(Texts(WN_RESULT_STORED), (std::vector<std::string>{"4 0 2 0 ", "4 0 1 0 ", "4 6 0 0 "}));
    EXPECT_EQ(context_.receivedImageCount, 1);
    const std::vector<Stored> records = Records(context_.stores[0], 4, 6);
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].images.size(), 1u);
    EXPECT_EQ(records[0].images[0].first, "ok.bmp");
}

INSTANTIATE_TEST_SUITE_P(Names, ResultServerImageNames,
                         ::testing::Values("..", "a/b", "a\\b", "C:x", ".x", std::string(300, 'x'), "tab\tname"));

// A part without a file name is passed over without a reply; the connection goes on.
TEST_F(ResultServerTest, AnImagePartWithoutANameIsPassedOver)
{
    SetSampling(SAMPLING_RESULTS_AND_IMAGES);
    const std::string got = Exchange(4, {{"N02", N02("info")}, {"N01", ",1,0,,2,ab"}, {"N01", N01(1, 0, "ok.bmp", "ef")},
                                         {"N00", N00(1, 0, 6, "data")}});
    EXPECT_EQ(got, Reply(4, "N02", 0) + Reply(4, "N01", 0) + Reply(4, "N00", 0));
    const std::vector<Stored> records = Records(context_.stores[0], 4, 6);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].images, (std::vector<std::pair<std::string, std::string>>{{"ok.bmp", "ef"}}));
}

// ---- the end of connections and of the server -----------------------------------------------

// At shut-down a connection that stays silent and one stalled inside a frame are shut down
// with the server: it ends within the busy counter's wait, and both sensors see the close.
TEST_F(ResultServerTest, SilentAndStalledConnectionsEndWithTheServer)
{
    RawConnection silent;
    ASSERT_TRUE(Connect(silent));
    ASSERT_TRUE(silent.Send(Request(1, "N02", N02("x"))));
    EXPECT_EQ(silent.Receive(19), Reply(1, "N02", 20)); // its reader runs
    RawConnection stalled;
    ASSERT_TRUE(Connect(stalled));
    const std::string frame = Request(2, "N00", N00(1, 0, 1, "abcdef"));
    ASSERT_TRUE(stalled.Send(frame.substr(0, frame.size() / 2)));
    ASSERT_TRUE(window_.WaitForCode(WN_FRAME_RECEIVED));

    EXPECT_EQ(StopResultServer(context_, server_), 0);
    EXPECT_EQ(silent.ReceiveToEnd(), "");
    EXPECT_EQ(stalled.ReceiveToEnd(), "");
    EXPECT_EQ(context_.busyCounter.Wait(0), 0);
}

// A failing accept with no message queued waits for one instead of spinning: with the
// listening socket shut down from outside the server and no WC_QUIT, the server thread sits
// in a wait.
TEST_F(ResultServerTest, AFailingAcceptWaitsForAMessage)
{
    const pid_t listener = FindThreadBlockedIn({SYS_accept4, SYS_accept});
    ASSERT_GT(listener, 0);
    ASSERT_EQ(::shutdown(std::atoi(Texts(WN_SERVER_LISTENING).at(0).c_str()), SHUT_RDWR), 0);
    EXPECT_TRUE(WaitUntilBlockedIn(listener, {SYS_futex}));
}

// The server's own shut-down of its sockets ends it even when no WC_QUIT could be queued.
TEST_F(ResultServerTest, ItsSocketsShutDownEndItWithoutAQuit)
{
    RawConnection peer;
    ASSERT_TRUE(Connect(peer));
    ASSERT_TRUE(peer.Send(Request(1, "N02", N02("x"))));
    EXPECT_EQ(peer.Receive(19), Reply(1, "N02", 20));
    {
        std::lock_guard lock(context_.resultServerMutex);
        ASSERT_NE(context_.resultServer, nullptr);
        context_.resultServer->ShutdownSockets();
    }
    EXPECT_EQ(context_.busyCounter.Wait(static_cast<int>(MainWindowStandIn::kNoticeWait.count() * 1000)), 0);
    server_.join();
    EXPECT_EQ(peer.ReceiveToEnd(), "");
    EXPECT_EQ(context_.queue.CountMessages(QUEUE_SERVER), 0);
}

// While a result server runs, its named mutex exists (unowned: anyone may take it); it goes
// with the server.
TEST_F(ResultServerTest, ItsNamedMutexLivesWithIt)
{
    std::shared_ptr<NamedMutex> held;
    {
        std::lock_guard lock(context_.resultServerMutex);
        held = context_.resultMutex;
    }
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Name(), "HarvMon-ResultMutex");
    EXPECT_EQ(NamedMutex::Open("HarvMon-ResultMutex"), held);
    EXPECT_TRUE(held->try_lock());
    held->unlock();
    EXPECT_EQ(StopResultServer(context_, server_), 0);
    EXPECT_EQ(context_.resultMutex, nullptr);
}

// A shut-down that comes before the main window registered ends the server thread at once.
TEST(ResultServerStart, AQuitBeforeTheMainWindowEndsTheThread)
{
    LinkContext context;
    std::thread server = StartResultServer(context);
    EXPECT_EQ(StopResultServer(context, server), 0);
    EXPECT_EQ(context.queue.CountMessages(QUEUE_SERVER), 0);
}

// A port that cannot be listened on: no notice 3000, and the thread ends with its failure.
TEST(ResultServerStart, APortInUseEndsTheServer)
{
    ScopedProgramFolder program;
    UniqueFd taken(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(taken.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(taken.Get(), 1), 0);
    ASSERT_EQ(::getsockname(taken.Get(), reinterpret_cast<sockaddr*>(&address), &size), 0);
    ASSERT_TRUE(WriteWholeFile(program.Path() + "rda410sp.ini",
                               Format("[Rda410sp]\nrda_opt_harvmon=%d\n", ntohs(address.sin_port))));
    LinkContext context;
    MainWindowStandIn window(context.queue); // registered: the server goes ahead
    EXPECT_EQ(ResultServerThread(context), -1);
    EXPECT_EQ(context.queue.HasMessage(QUEUE_GUI, WN_SERVER_LISTENING), 0);
    for (const QueueMessage& m : window.Messages())
        EXPECT_NE(m.code, WN_SERVER_LISTENING);
}

class ResultServerShortFrameWait : public ResultServerTest {
protected:
    std::chrono::microseconds FrameWait() const override { return 200ms; }
};

// Between frames a sensor may stay quiet for as long as it likes; inside a frame each wait is
// bounded: a stalled frame ends its connection, while an older quiet connection goes on.
TEST_F(ResultServerShortFrameWait, AStalledFrameEndsItsConnectionOnly)
{
    RawConnection quiet;
    ASSERT_TRUE(Connect(quiet));
    ASSERT_TRUE(quiet.Send(Request(1, "N02", N02("x"))));
    EXPECT_EQ(quiet.Receive(19), Reply(1, "N02", 20));

    RawConnection stalled;
    ASSERT_TRUE(Connect(stalled));
    const std::string frame = Request(2, "N00", N00(1, 0, 1, "abcdef"));
    ASSERT_TRUE(stalled.Send(frame.substr(0, frame.size() / 2)));
    EXPECT_EQ(stalled.ReceiveToEnd(), "");

    ASSERT_TRUE(quiet.Send(Request(1, "N00", N00(1, 0, 1, "d"))));
    EXPECT_EQ(quiet.Receive(19), Reply(1, "N00", 0));
}

// ---- the simulated sensor pushing -----------------------------------------------------------

SimPushLine ParsePushLine(const std::string& line)
{
    SimPushLine p = ParseSimPushLine(line);
    if (!p.valid)
        ADD_FAILURE() << "not a push line: '" << line << "'";
    return p;
}

class ResultServerWithSim : public ResultServerTest {
protected:
    // Starts a simulator that pushes with the arguments and returns its end lines, one per
    // station.
    std::vector<SimPushLine> Push(const std::vector<std::string>& arguments, int stations = 1)
    {
        SimProcess sim;
        std::vector<SimPushLine> lines;
        if (!sim.Start(SimArgs(arguments)))
            return lines;
        for (int i = 0; i < stations; ++i)
            lines.push_back(ParsePushLine(sim.ReadLine()));
        EXPECT_EQ(sim.Stop(), 0);
        return lines;
    }
    // What the store holds of a station agrees with what the simulator saw answered 00.
    void ExpectStoredAsAnswered(const SimPushLine& line, int station)
    {
        EXPECT_EQ(context_.stores[0].GetRecordCount(station, 1), line.results) << line.station;
        EXPECT_EQ(StoredHash(context_.stores[0], station, 1), line.hash) << line.station;
    }
};

TEST_F(ResultServerWithSim, ResultsOfSeveralStationsAreStoredWhole)
{
    SetSampling(SAMPLING_RESULTS_AND_IMAGES);
    const std::vector<SimPushLine> lines = Push({"--push", "3", "--stations", "01-03", "--images", "2", "--image-size",
                                              "300000", "--data-size", "250000", "--part-size", "100000"},
                                             3);
    ASSERT_EQ(lines.size(), 3u);
    for (int station = 1; station <= 3; ++station) {
        const SimPushLine& line = lines[static_cast<size_t>(station - 1)];
        EXPECT_EQ(line.station, Format("%02x", station));
        EXPECT_EQ(line.results, 3);
        EXPECT_EQ(line.images, 6);
        EXPECT_EQ(line.refused, 0);
        ExpectStoredAsAnswered(line, station);
        for (const Stored& r : Records(context_.stores[0], station, 1)) {
            EXPECT_EQ(r.data.size(), 250000u);
            ASSERT_EQ(r.images.size(), 2u);
            EXPECT_EQ(r.images[1].first, "A002.bmp");
            EXPECT_NE(r.info.find("image = A002.bmp"), std::string::npos);
        }
    }
    EXPECT_EQ(context_.receivedResultCount, 9);
    EXPECT_EQ(context_.receivedImageCount, 18);
}

TEST_F(ResultServerWithSim, CollectingResultsOnlyRefusesTheImages)
{
    SetSampling(SAMPLING_RESULTS);
    const std::vector<SimPushLine> lines = Push({"--push", "2", "--images", "2", "--image-size", "1000"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].results, 2);
    EXPECT_EQ(lines[0].images, 0);
    EXPECT_EQ(lines[0].refused, 6); // each result's N02 and two images
    ExpectStoredAsAnswered(lines[0], 1);
}

struct PushFaultCase {
    const char* fault;
    long results; // answered 00 before the fault, and stored
    long images;
    long refused;
};

class ResultServerPushFaults : public ResultServerWithSim, public ::testing::WithParamInterface<PushFaultCase> {
protected:
    // A stalled push ends by the frame wait rather than with the server.
    std::chrono::microseconds FrameWait() const override { return 1s; }
};

// What was answered 00 before a fault is stored whole, the broken result is neither answered
// 00 nor stored, and the next sensor is served as ever. A result whose data parts come out of
// sequence is refused and the sensor goes on with its next ones.
TEST_P(ResultServerPushFaults, StoreWhatWasAnsweredAndServeTheNext)
{
    SetSampling(SAMPLING_RESULTS_AND_IMAGES);
    const PushFaultCase& c = GetParam();
    const std::vector<SimPushLine> lines = Push({"--push", "3", "--images", "1", "--image-size", "3000", "--data-size",
                                              "3000", "--part-size", "1000", "--fault", c.fault});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].results, c.results);
    EXPECT_EQ(lines[0].images, c.images);
    EXPECT_EQ(lines[0].refused, c.refused);
    ExpectStoredAsAnswered(lines[0], 1);

    const std::vector<SimPushLine> next = Push({"--push", "2", "--station", "32", "--images", "1", "--image-size", "500"});
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].results, 2);
    ExpectStoredAsAnswered(next[0], 32);
}

INSTANTIATE_TEST_SUITE_P(Faults, ResultServerPushFaults,
                         ::testing::Values(PushFaultCase{"pushdrop", 1, 1, 0}, PushFaultCase{"pushstall", 1, 1, 0},
                                           PushFaultCase{"badindex", 0, 3, 3}, PushFaultCase{"hugeparts", 0, 0, 0},
                                           PushFaultCase{"longlen", 0, 1, 0}, PushFaultCase{"badname", 3, 0, 3}),
                         [](const auto& info) { return std::string(info.param.fault); });

TEST_F(ResultServerWithSim, SearchAnswersReachTheWorker)
{
    const std::vector<SimPushLine> lines = Push({"--push", "1", "--stations", "1e-1f", "--fault", "n10"}, 2);
    ASSERT_EQ(lines.size(), 2u);
    std::vector<std::string> entered;
    while (context_.queue.CountMessages(QUEUE_WORKER) > 0) {
        QueueMessage message;
        ASSERT_EQ(context_.queue.Receive(QUEUE_WORKER, message), 0);
        EXPECT_EQ(message.code, WC_SEARCH_REPLY);
        entered.emplace_back(message.text);
    }
    std::sort(entered.begin(), entered.end());
    EXPECT_EQ(entered, (std::vector<std::string>{"127 0 0 1 30 RDA410K ", "127 0 0 1 31 RDA410K "}));
    EXPECT_FALSE(context_.stores[0].HasRecords(-1, -1));
}

} // namespace
