/*
 * Formats one line per event and hands it to Write, which adds the newline, then writes and
 * flushes under a mutex so that lines from several threads do not mix. Open has to finish before
 * other threads log, because the mutex does not cover the setting of file_. Without an open file
 * the lines are dropped.
 */
#include "sim/sim_journal.h"

#include <cerrno>
#include <cstring>

#include "platform/format.h"
#include "sim/sim_text.h"

SimJournal::~SimJournal()
{
    // Standard output is only borrowed, so it stays open here.
    if (ownsFile_)
        std::fclose(file_);
}

bool SimJournal::Open(const std::string& path, std::string& error)
{
    if (path.empty())
        return true;
    if (path == "-") {
        file_ = stdout;
        return true;
    }
    file_ = std::fopen(path.c_str(), "we");
    if (!file_) {
        error = "cannot write the journal " + path + ": " + std::strerror(errno);
        return false;
    }
    ownsFile_ = true;
    return true;
}

void SimJournal::Opened(long connection, int station, std::string_view peer)
{
    // A string_view need not end in a NUL, so its length is passed along.
    Write(Format("open %ld %02x %.*s", connection, station, static_cast<int>(peer.size()), peer.data()));
}

void SimJournal::Request(long connection, int station, std::string_view command, std::string_view status, size_t bytes,
                         std::string_view fields)
{
    std::string line = Format("request %ld %02x %s %s %zu", connection, station, Escaped(command).c_str(),
                              std::string(status).c_str(), bytes);
    if (!fields.empty())
        line += " " + Escaped(fields);
    Write(line);
}

void SimJournal::Closed(long connection, int station, std::string_view reason)
{
    Write(Format("close %ld %02x %.*s", connection, station, static_cast<int>(reason.size()), reason.data()));
}

void SimJournal::Write(const std::string& line)
{
    if (!file_)
        return;
    const std::lock_guard lock(mutex_);
    std::fputs((line + "\n").c_str(), file_);
    std::fflush(file_);
}
