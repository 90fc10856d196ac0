#pragma once

#include "services/paste/clipboard_reader.h"

// The system clipboard through QClipboard (needs the GUI application).
class SystemClipboardReader : public ClipboardReader {
public:
    std::unique_ptr<ClipboardSnapshot> read() override;
};
