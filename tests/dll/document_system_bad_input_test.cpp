// The twelve system section writers over records they cannot trust: random bytes in
// buffers of exactly the record's size (or shorter), in both byte orders. Each prints
// well-formed lines, leaves the record as it was, and treats a swap flag other than 1 as
// the PC's order.
#include <cstdint>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dll/document/doc_writer_tables.h"
#include "dll/document/system_camera_doc_writer.h"
#include "dll/document/system_comm_doc_writer.h"
#include "dll/document/system_io_doc_writer.h"
#include "dll/document/system_section_doc_writer.h"
#include "dll/document/system_startup_doc_writer.h"
#include "dll/document/system_store_doc_writer.h"
#include "dll/document/system_variable_doc_writer.h"
#include "tests/dll/document_test_support.h"

namespace {

struct NamedWriter {
    const char* name;
    CDocWriter* writer;
};

const NamedWriter kWriters[] = {
    {"heading", &gSystemDocWriter},   {"camera", &gStCameraDocWriter},     {"io", &gStIoDocWriter},
    {"serial", &gStSerialDocWriter},  {"ethernet", &gStEthernetDocWriter}, {"plclink", &gStPlclinkDocWriter},
    {"startup", &gStStartupDocWriter}, {"password", &gStPasswordDocWriter}, {"error", &gStErrorDocWriter},
    {"store", &gStStoreDocWriter},    {"refimage", &gRefImageDocWriter},   {"variables", &gSystemVariableDocWriter},
};

// The document prints each system file's part in this order.
TEST(SystemDocWriters, ListInDocumentOrder)
{
    for (size_t i = 0; i < std::size(kWriters); ++i)
        EXPECT_EQ(SystemDocWriterList[i], kWriters[i].writer) << kWriters[i].name;
    EXPECT_EQ(SystemDocWriterList[std::size(kWriters)], nullptr);
}

std::string TextOf(CDocWriter& writer, const uint8_t* data, uint32_t size, uint8_t swap, int level)
{
    CStdioFile file;
    file.OpenMemoryWrite();
    writer.Write(data, size, &file, swap, level);
    return file.MemoryText();
}

// The document's CR LF line ends, as the CSV reader expects them.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Random bytes in a heap buffer of exactly size bytes, so a read past it is caught by the
// sanitized run.
std::unique_ptr<uint8_t[]> RandomRecord(std::mt19937& random, uint32_t size)
{
    auto record = std::make_unique<uint8_t[]>(size);
    std::uniform_int_distribution<int> byte(0, 255);
    for (uint32_t i = 0; i < size; ++i)
        record[i] = static_cast<uint8_t>(byte(random));
    return record;
}

TEST(SystemDocBadInput, RandomRecordsBothOrders)
{
    std::mt19937 random(20261212);
    for (int round = 0; round < 40; ++round) {
        const std::unique_ptr<uint8_t[]> record = RandomRecord(random, document_test::kSystemBytes);
        const std::vector<uint8_t> before(record.get(), record.get() + document_test::kSystemBytes);
        for (const NamedWriter& w : kWriters) {
            SCOPED_TRACE(w.name);
            for (const uint8_t swap : {0, 1}) {
                const std::string text = TextOf(*w.writer, record.get(), document_test::kSystemBytes, swap, 0);
                ASSERT_FALSE(text.empty());
                EXPECT_EQ(text.back(), '\n');
                document_test::ReadCsv(WithCrLf(text)); // fails the test on a broken cell
            }
            // Only a flag of exactly 1 means the sensor's order.
            EXPECT_EQ(TextOf(*w.writer, record.get(), document_test::kSystemBytes, 2, 0),
                      TextOf(*w.writer, record.get(), document_test::kSystemBytes, 0, 0));
        }
        ASSERT_EQ(std::vector<uint8_t>(record.get(), record.get() + document_test::kSystemBytes), before);
    }
}

// A record that ends between two fields prints what a record zero-filled past that end
// prints; one that ends inside a field still prints whole lines. Neither is read past its end.
TEST(SystemDocBadInput, ShortRecords)
{
    std::mt19937 random(7);
    const uint32_t fieldEnds[] = {0, 18, 20, 25816, 25856, 25956, 25996, 26052, 26072, 27168, 27336, 27936};
    for (const uint32_t size : fieldEnds) {
        SCOPED_TRACE(size);
        const std::unique_ptr<uint8_t[]> record = RandomRecord(random, size == 0 ? 1 : size);
        std::vector<uint8_t> padded(document_test::kSystemBytes, 0);
        std::copy(record.get(), record.get() + size, padded.begin());
        for (const NamedWriter& w : kWriters) {
            SCOPED_TRACE(w.name);
            for (const uint8_t swap : {0, 1})
                EXPECT_EQ(TextOf(*w.writer, record.get(), size, swap, 0),
                          TextOf(*w.writer, padded.data(), document_test::kSystemBytes, swap, 0));
        }
    }
    for (const uint32_t size : {1u, 25817u, 25987u, 26046u, 26077u, 27171u, 27939u}) {
        SCOPED_TRACE(size);
        const std::unique_ptr<uint8_t[]> record = RandomRecord(random, size);
        for (const NamedWriter& w : kWriters)
            for (const uint8_t swap : {0, 1})
                document_test::ReadCsv(WithCrLf(TextOf(*w.writer, record.get(), size, swap, 0)));
    }
}

// A writer's lines stand level commas further in at a deeper level; empty lines stay empty.
TEST(SystemDocBadInput, LevelIndentsEveryLine)
{
    std::mt19937 random(99);
    const std::unique_ptr<uint8_t[]> record = RandomRecord(random, document_test::kSystemBytes);
    for (const NamedWriter& w : kWriters) {
        SCOPED_TRACE(w.name);
        std::vector<document_test::Cells> expected =
            document_test::ReadCsv(WithCrLf(TextOf(*w.writer, record.get(), document_test::kSystemBytes, 1, 0)));
        for (document_test::Cells& row : expected)
            if (row != document_test::Cells{""})
                row.insert(row.begin(), 3, std::string());
        EXPECT_EQ(document_test::ReadCsv(WithCrLf(TextOf(*w.writer, record.get(), document_test::kSystemBytes, 1, 3))),
                  expected);
    }
}

} // namespace
