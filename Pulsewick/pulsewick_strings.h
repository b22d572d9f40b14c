/*
 * Gives names to the string ids that code refers to directly and declares the access to the table
 * that holds their texts. An id works only as long as the table has a row with the same number.
 */
#pragma once
// Pulsewick's string table (English and Japanese) and the ids the program names.
#include <span>

#include "ui/string_table.h"

enum PulsewickString : uint32_t {
    IDS_NO_PARITY = 3,
    IDS_ODD = 4,
    IDS_EVEN = 5,
    IDS_SAVE_FAILED = 15,
    IDS_READ_FAILED = 18,
    IDS_PORT_NOT_FOUND = 21,
    IDS_ABOUTBOX = 101,
    IDS_NO_COMMAND = 102,
    IDS_SAVE_TITLE = 103,
    IDS_LOAD_TITLE = 104,
    // The jump from 104 to 110 is deliberate room: 105 to 109 are taken by the failure statuses of
    // an exchange, as 10 to 12 are by its progress, so a new name must not reuse them.
    IDS_EXCHANGE_FAILED = 110,
    IDS_EXECUTION_ERROR = 111,
    IDS_EXECUTING = 112,
    IDS_COMMAND_NOT_SENDABLE = 113,
    IDS_TIMEOUT_OUT_OF_RANGE = 114,
    IDS_PARTNER = 200,
    IDS_CHECKSUM = 201,
    IDS_AUTO = 202,
    IDS_MANUAL = 203,
    IDS_FIX = 204,
    IDS_SENDING_HINT = 205,
    IDS_COMMAND_SEND = 206,
    IDS_SITUATION = 207,
    IDS_COMMAND_RECV = 208,
    IDS_CLOSE = 209,
    IDS_SETTING = 210,
    IDS_COMMUNICATION_SETTING = 211,
    IDS_COM1 = 212,
    IDS_ANOTHER_COM = 213,
    IDS_BAUDRATE = 214,
    IDS_BIT_LENGTH = 215,
    IDS_PARITY = 216,
    IDS_STOP_BIT = 217,
    IDS_TIMEOUT = 218,
    IDS_COMMUNICATION_FORMAT = 219,
    IDS_RS232C = 220,
    IDS_ETHERNET = 221,
    IDS_SETTING_SAVE = 222,
    IDS_SETTING_LOAD = 223,
    IDS_OK = 224,
    IDS_CANCEL = 225,
};

std::span<const StringEntry> PulsewickStrings();
