/*
 * Registers the ladder converters; the two relay classes share one table, as do the timer and
 * counter classes.
 */
#include "dll/tools/ladder.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CLadderConv);
RDA_REGISTER_UNION_CONV(CLadderInfoConv);
RDA_REGISTER_TABLE_CONV(CMeasureDataConv);
RDA_REGISTER_TABLE_CONV(CPortNumConv);
RDA_REGISTER_TABLE_CONV(CAuxRelayConv);
RDA_REGISTER_TABLE_CONV(COutNumConv);
RDA_REGISTER_TABLE_CONV(CSystemRelayConv);
RDA_REGISTER_TABLE_CONV(CTimerConv);
RDA_REGISTER_TABLE_CONV(CCounterConv);
