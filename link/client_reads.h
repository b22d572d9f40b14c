#pragma once
// What the read steps of the client worker share. The fields they take out of a sensor's
// reply: the data behind the status is fields, each behind a comma, and (for a file) the
// file bytes behind the comma that ends the length field; nothing in it is trusted before it
// is checked against the frame's own bytes. And the file a read writes what arrives into.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/link_frame.h"
#include "platform/unique_fd.h"

// The data of a received reply frame: behind the status, before the checksum. Empty for a
// frame too short to be a reply.
std::string_view ReplyData(const LinkBuffer& reply);

// One reply that carries file bytes: ",total,length,bytes," or ",length,bytes,".
struct ReplyFile {
    uint32_t totalParts = 1;
    std::string_view bytes;
};

enum class ReplyShape {
    ok,
    // The fields are not decimal, or the frame does not hold exactly `length` bytes behind
    // the length field and then one closing comma or nothing (nothing only when the bytes
    // do not end in a comma themselves): the exchange failed.
    malformed,
    // A total of 0 parts: a file that could never be finished.
    zeroTotal,
};

// Takes a file reply's total parts (only `withTotal`), length and bytes.
ReplyShape TakeFileReply(std::string_view data, bool withTotal, ReplyFile& file);

// Takes a list reply ",count,name,...,name,": the first `count` names. False when the count
// is not decimal or fewer names follow it.
bool TakeListReply(std::string_view data, std::vector<std::string>& names);

// A type number of a list: at most five decimal digits, 0 to 65,535.
bool IsTypeName(std::string_view name);
// Takes a list reply of type numbers; false as TakeListReply, or when one name is no type.
bool TakeTypeList(std::string_view data, std::vector<std::string>& types);

// A version reply ",model,version,": the model and the version read as decimal. False when
// the reply has not both fields.
bool TakeVersionReply(std::string_view data, std::string& model, int32_t& version);

// How a read's file arrives: in parts (the part number goes in front of the request's fields
// and the total parts in front of the reply's length) or whole, and how often a refused or
// failed request is asked again.
struct PartsRead {
    // What the single reads and the images allow a sensor that cannot serve a part.
    static constexpr int kPartRetries = 3;

    bool parted = true;
    int retries = kPartRetries;
    bool postProgress = false; // a WN_READ_FILE_DONE after each part
};

// unreachable: a request went out on a fresh connection and got nothing back (the sensor is
// gone), so none that follows would fare better.
enum class PartsEnd { done, cancelled, failed, unreachable, zeroTotal, shortWrite };

// The two files of each type that a list run of kind 0 reads; the first may come in parts.
struct TypeFilePair {
    std::string_view firstCommand;
    const char* firstExtension;
    std::string_view secondCommand;
    const char* secondExtension;
};

// The failures of a list run, which reports one error when it ends: the first error kept, or
// 41 when a request was refused.
class RunFailures {
public:
    void Keep(int error)
    {
        if (first_ == 0)
            first_ = error;
    }
    // Takes the end of one file's requests: a refusal marks the run, a short write keeps 40.
    // True when the file arrived whole.
    bool Take(PartsEnd end);
    // The error to report, 0 for none; `otherwise` when none was kept or marked.
    int Error(int otherwise = 0) const;

private:
    int first_ = 0;
    bool refused_ = false;
};

// A progress in percent, rounded down to a multiple of 5; 0 for nothing to do.
int ProgressPercent(uint64_t done, uint64_t total);

// A file that received bytes go into, closed when it goes.
class ReceivedFile {
public:
    // Creates the file, or empties one of that name. False when it cannot be made.
    bool Create(const std::string& path);
    // Writes all the bytes; false on a short write.
    bool Write(std::string_view bytes);
    bool IsOpen() const { return fd_.IsOpen(); }
    // False when the last bytes could not be stored.
    bool Close();
    // The path it was created at, and the cause (errno) of its last failure, 0 for none.
    const std::string& Path() const { return path_; }
    int Error() const { return error_; }

private:
    // False with the cause kept.
    bool Failed();

    UniqueFd fd_;
    std::string path_;
    int error_ = 0;
};
