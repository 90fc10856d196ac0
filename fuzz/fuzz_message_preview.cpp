// Server message HTML into a chat row's one-line preview. Whatever the
// server sends, the line carries no markup of its own: only the bold
// coloured mention the preview writes itself.
#include "features/messenger/view/message_preview.h"
#include "fuzz_input.h"

#include <QRegularExpression>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const MessagePreviewText preview =
        MessagePreview::convert(QString::fromUtf8(fuzzBytes(data, size)), QColor(0x33, 0x66, 0xff));
    static const QRegularExpression ownTags(QStringLiteral("<font color=\"#3366ff\"><b>|</b></font>"));
    QString rest = preview.styledText;
    rest.remove(ownTags);
    if (rest.contains(QLatin1Char('<')) || rest.contains(QLatin1Char('>')))
        std::abort();
    return 0;
}
