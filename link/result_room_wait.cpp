// A result connection's wait for room before it reads a frame.
#include <cerrno>
#include <poll.h>
#include <string_view>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include "link/result_server.h"

size_t CResultConnection::OwnRoom() const
{
    size_t room = data_.bytes.capacity() + data_.ready.capacity() + image_.bytes.capacity()
                  + image_.ready.capacity() + imageInfo_.capacity();
    for (const ImageRecord& image : images_)
        room += image.buffer.capacity();
    return room;
}

bool CResultConnection::SearchAnswerComing(bool& begun) const
{
    char bytes[LINK_COMMAND_OFFSET + 3];
    const ssize_t seen = ::recv(socket_.Get(), bytes, sizeof bytes, MSG_PEEK | MSG_DONTWAIT);
    begun = seen > 0;
    return seen == static_cast<ssize_t>(sizeof bytes) && std::string_view(bytes + LINK_COMMAND_OFFSET, 3) == "N10";
}

// The holder of the overdraft, or a connection between the parts of a result counted among
// those being stored, waits for its next frame only so long with them: quiet longer, it gives
// the overdraft back and takes its count off (the run's end waits no longer for a sensor cut
// off in the middle of its result), and waits on without them.
void CResultConnection::LetGoWhenQuiet()
{
    CResultBuffers& buffers = context_.resultBuffers;
    if (!buffers.HoldsOverdraft(roomReader_) && !resultCounted_)
        return;
    pollfd fd{socket_.Get(), static_cast<short>(POLLIN | POLLRDHUP), 0};
    int ready = 0;
    do
        ready = ::poll(&fd, 1, CResultBuffers::kOverdraftQuietMs);
    while (ready < 0 && errno == EINTR);
    if (ready == 0) {
        buffers.GiveBackOverdraft(roomReader_);
        CountResult(false);
    }
}

bool CResultConnection::WaitForRoom()
{
    const bool room = WaitForRoomToRead();
    if (room)
        LetGoWhenQuiet();
    return room;
}

bool CResultConnection::WaitForRoomToRead()
{
    CResultBuffers& buffers = context_.resultBuffers;
    const size_t own = OwnRoom();
    if (buffers.MayTake(roomReader_, own, -1))
        return true;
    if (!roomWake_) {
        roomWake_.Reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
        // Without a wake the wait could miss the room being made: the frame is read instead.
        if (!roomWake_)
            return true;
    }
    const int wake = roomWake_.Get();
    for (;;) {
        if (buffers.MayTake(roomReader_, own, wake))
            return true;
        bool begun = false;
        if (server_.ShuttingDown() || SearchAnswerComing(begun))
            break;
        // Before the next frame has begun, its coming is waited for as well, to look at its
        // command. A sensor that has shut its side down sends nothing more: what it sent is read.
        pollfd fds[2] = {{socket_.Get(), static_cast<short>(POLLRDHUP | (begun ? 0 : POLLIN)), 0}, {wake, POLLIN, 0}};
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0 && (fds[0].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)))
            break;
        eventfd_t signalled = 0;
        if (ready > 0 && (fds[1].revents & POLLIN))
            ::eventfd_read(wake, &signalled);
    }
    buffers.EndWait(wake);
    return !server_.ShuttingDown();
}
