#pragma once
// A message sink that answers every box at once and keeps what was asked.
#include <vector>

#include "common/message_sink.h"

class RecordingSink : public MessageSink {
public:
    void ShowMessage(const MessageRequest& request) override { shown.push_back(request); }
    std::vector<MessageRequest> shown;
};
