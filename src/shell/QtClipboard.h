#pragma once
// The desktop's clipboard (Qt's QClipboard) as the clipboard the editing commands write and read:
// each format is a MIME type with its bytes, kept in the order given.

#include "edit/Clipboard.h"

namespace quillet::shell {

class QtClipboard final : public edit::ClipboardSink, public edit::ClipboardSource {
public:
    // Replaces the clipboard's content; a PNG picture is also handed over as an image, so that
    // Qt offers it in the other image types too.
    void offer(std::vector<edit::ClipboardFormat> formats) override;
    std::vector<std::string> formats() const override;
    std::vector<std::uint8_t> bytes(const std::string& mimeType) const override;
    void readBytes(const std::string& mimeType,
                   const std::function<void(std::span<const std::uint8_t>)>& read) const override;
};

} // namespace quillet::shell
