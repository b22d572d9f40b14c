#pragma once
// A serial line and clock that play a script: what the port answers to open, write and the
// read-mode call, and the pieces that each read returns, while they keep what the link
// did. Time passes only as the script says, so a time-out test never waits.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Pulsewick/serial_line.h"
#include "Pulsewick/setting_data.h"

class CScriptedSerialLine : public ISerialLine, public ILinkClock {
public:
    // One read: its bytes, or a failure.
    struct Piece {
        std::string bytes;
        bool fails = false;
    };

    // What the script answers.
    bool opens = true;
    PortOpenFailure openFailure; // the cause a refused open gives
    bool writes = true;
    bool setsReadMode = true;
    std::deque<Piece> pieces; // an empty script reads nothing
    int msPerRead = 1;        // time that passes during each read
    std::function<void()> onRead; // called at the start of every read

    // What the link did.
    std::vector<std::string> openedPorts;
    ComSettingData openedWith;
    std::string written;
    int writeCalls = 0;
    int reads = 0;
    int closes = 0;
    std::vector<int> waits;
    uint64_t now = 1000;

    // Queues an answer in pieces of at most the given size.
    void QueueAnswer(const std::string& answer, size_t pieceSize)
    {
        for (size_t at = 0; at < answer.size(); at += pieceSize)
            pieces.push_back({answer.substr(at, pieceSize)});
    }

    bool Open(const std::string& port, const ComSettingData& settings, PortOpenFailure& why) override
    {
        openedPorts.push_back(port);
        openedWith = settings;
        if (!opens)
            why = openFailure;
        return opens;
    }
    // The bytes are taken after one wait; a write given up there takes none.
    bool Write(std::string_view bytes, const std::function<bool()>& goOn) override
    {
        ++writeCalls;
        if (goOn && !goOn())
            return false;
        written.append(bytes);
        return writes;
    }
    bool SetReadReturnsAtOnce() override { return setsReadMode; }
    int Read(uint8_t* buffer, int capacity) override
    {
        ++reads;
        if (onRead)
            onRead();
        now += static_cast<uint64_t>(msPerRead);
        if (pieces.empty())
            return 0;
        Piece piece = pieces.front();
        pieces.pop_front();
        if (piece.fails)
            return -1;
        if (piece.bytes.size() > static_cast<size_t>(capacity)) {
            pieces.push_front({piece.bytes.substr(static_cast<size_t>(capacity))});
            piece.bytes.resize(static_cast<size_t>(capacity));
        }
        std::copy(piece.bytes.begin(), piece.bytes.end(), buffer);
        return static_cast<int>(piece.bytes.size());
    }
    void Close() override { ++closes; }

    uint64_t TickCount() override { return now; }
    void Wait(int milliseconds) override
    {
        waits.push_back(milliseconds);
        now += static_cast<uint64_t>(milliseconds);
    }
};

// Bytes 0, 1, 2 ... of the given count, as an answer.
inline std::string CountingBytes(size_t count)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(i & 0xFF);
    return bytes;
}
