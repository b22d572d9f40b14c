#pragma once
// The module link of a custom-screen item: the item follows the result of the linked module.
// Element j of each array belongs to the result OK, NG, error and not executed, in this order.
#include "dll/engine/record_engine.h"

// A key missing from the text clears its field: a link is always read whole.
inline constexpr Field kLinkFields[] = {
    row::I32(0, "Module").MissingStores(0),
    row::U8(4, "Display").Array(4).MissingStores(0),
    row::U8(8, "Color").Array(4).MissingStores(0),
    row::U8(12, "Invert").Array(4).MissingStores(0),
};
inline constexpr RecordTable kLinkTable{"Link", 16, kLinkFields};
class CLinkConv final : public CTableConv<kLinkTable> {};
