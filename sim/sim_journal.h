#pragma once
// The simulator's journal (--journal FILE, "-" for standard output): one line per tool-port
// connection opened or closed and per request, written whole and flushed at once, so a
// test reading the file or the output sees every line as soon as it stands:
//   open C SS ADDRESS:PORT
//   request C SS CMD STATUS BYTES[ FIELDS]
//   close C SS REASON
// C counts the connections from 1 in the order they were accepted; SS is the station that
// serves the connection (two hex digits); ADDRESS:PORT the PC's end. CMD is the request's
// command word; STATUS the status of the reply ("-" when none is sent); BYTES the number of
// file bytes the reply carries; FIELDS the request's data as it came (escaped as Escaped
// does), left out when the request has none; for a request that carries a file's bytes, BYTES
// counts those and FIELDS holds only the text fields in front of them. REASON is "peer" (the PC ended the
// connection), "bad-frame" (a request that breaks the frame format), "drop" (the fault),
// "send" (a reply could not be sent), "gone" (the fault: the sensor is lost, this connection
// and every later one close before a reply) or "stop" (the simulator ends).
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

class SimJournal {
public:
    SimJournal() = default;
    ~SimJournal();
    SimJournal(const SimJournal&) = delete;
    SimJournal& operator=(const SimJournal&) = delete;

    // Opens the journal (truncating the file); an empty path keeps none. False with a message.
    bool Open(const std::string& path, std::string& error);

    void Opened(long connection, int station, std::string_view peer);
    void Request(long connection, int station, std::string_view command, std::string_view status, size_t bytes,
                 std::string_view fields);
    void Closed(long connection, int station, std::string_view reason);

private:
    void Write(const std::string& line);

    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
};
