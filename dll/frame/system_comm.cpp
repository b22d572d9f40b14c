/*
 * Builds five file-local ConvRegistrar objects with static storage, each from the table entry of
 * one converter class and that class's name as text, so no function here has to be called.
 */
#include "dll/frame/system_comm.h"

#include "dll/frame/conv_registry.h"

namespace {
const ConvRegistrar registerStSerial{TableConvEntry<CStSerialConv>("CStSerialConv")};
const ConvRegistrar registerPLCLinkSerial{TableConvEntry<CPLCLinkSerialConv>("CPLCLinkSerialConv")};
const ConvRegistrar registerPLCLinkEthernet{TableConvEntry<CPLCLinkEthernetConv>("CPLCLinkEthernetConv")};
const ConvRegistrar registerStPlclink{TableConvEntry<CStPlclinkConv>("CStPlclinkConv")};
const ConvRegistrar registerStEthernet{TableConvEntry<CStEthernetConv>("CStEthernetConv")};
} // namespace
