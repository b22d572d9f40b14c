#pragma once
// The link layer's error codes and what each socket operation gives back: its own result
// and its own error, so that threads sharing one socket object never see each other's.
#include <cstdint>

enum LinkError : int32_t {
    LINK_OK = 0,
    LINK_ERR_PEER_ADDRESS = 1,   // the peer address text converts to 0
    LINK_ERR_CLIENT_SOCKET = 2,  // the client socket cannot be created
    LINK_ERR_LISTEN_SOCKET = 3,  // the listening socket cannot be created
    LINK_ERR_BIND = 4,
    LINK_ERR_LISTEN = 5,
    LINK_ERR_ACCEPT = 6,
    LINK_ERR_FRAME_SIZE = 7,     // a frame would not fit into LINK_BUFFER_SIZE
    LINK_ERR_RECEIVE_WAIT = 8,   // receive time-out, or the wait for readability failed
    LINK_ERR_RECEIVE = 9,        // receive failed or the peer closed the connection
    LINK_ERR_SEND_WAIT = 10,     // send time-out, or the wait for writability failed
    LINK_ERR_SEND = 11,
    LINK_ERR_SOCKET_OPTION = 12,
    LINK_ERR_CONNECT = 13,
    LINK_ERR_FRAME_SHAPE = 32,   // not ':' first or CR last, or an impossible length field
    LINK_ERR_CHECKSUM = 33,
};

// The outcome of one link operation: its value (the bytes sent or received, 0 for an
// operation that moves none) or -1, with the LinkError of this call alone.
struct [[nodiscard]] LinkResult {
    int value = 0;
    LinkError error = LINK_OK;

    bool Ok() const { return error == LINK_OK; }
    bool operator==(const LinkResult&) const = default;
    static LinkResult Done(int value = 0) { return {value, LINK_OK}; }
    static LinkResult Failed(LinkError error) { return {-1, error}; }
};
