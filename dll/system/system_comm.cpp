#include "dll/system/system_comm.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerStSerial{TableConvEntry<CStSerialConv>("CStSerialConv")};
const ConvRegistrar registerPLCLinkSerial{TableConvEntry<CPLCLinkSerialConv>("CPLCLinkSerialConv")};
const ConvRegistrar registerPLCLinkEthernet{TableConvEntry<CPLCLinkEthernetConv>("CPLCLinkEthernetConv")};
const ConvRegistrar registerStPlclink{TableConvEntry<CStPlclinkConv>("CStPlclinkConv")};
const ConvRegistrar registerStEthernet{TableConvEntry<CStEthernetConv>("CStEthernetConv")};
} // namespace
