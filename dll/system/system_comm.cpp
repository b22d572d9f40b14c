/*
 * Registers the converters for the serial port, PLC link and Ethernet records; StPlclink nests
 * both link records.
 */
#include "dll/system/system_comm.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CStSerialConv);
RDA_REGISTER_TABLE_CONV(CPLCLinkSerialConv);
RDA_REGISTER_TABLE_CONV(CPLCLinkEthernetConv);
RDA_REGISTER_TABLE_CONV(CStPlclinkConv);
RDA_REGISTER_TABLE_CONV(CStEthernetConv);
