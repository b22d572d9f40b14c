/*
 * Registers the converters of the two run-setting words, which their tables describe completely.
 */
#include "dll/modules/run_setting_words.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CTriggerRunSettingConv);
RDA_REGISTER_TABLE_CONV(CWaitRunSettingConv);
