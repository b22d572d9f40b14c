// The clipboard of the window layer: one opening at a time, emptied and given a picture only
// while open; and the test host's print dialog, which answers with a PDF file or cancels.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>

#include <gtest/gtest.h>

#include "ui/clipboard.h"
#include "ui/scripted_dialog_host.h"

namespace {

TEST(Clipboard, OneOpeningAtATime)
{
    // Small enough to compare whole, and in the format the picture read back is converted to.
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    CClipboard first;
    EXPECT_FALSE(first.Empty()) << "not open yet";
    EXPECT_FALSE(first.SetImage(picture));
    ASSERT_TRUE(first.Open(nullptr));
    EXPECT_TRUE(CClipboard::IsOpenAnywhere());
    {
        // The inner block ends this object before the next check, so its destructor is shown to
        // leave the first one's opening alone.
        CClipboard second;
        EXPECT_FALSE(second.Open(nullptr)) << "held open by the first";
    }
    EXPECT_TRUE(CClipboard::IsOpenAnywhere()) << "the second's end does not close the first's";
    EXPECT_TRUE(first.Empty());
    // A null picture is refused even while the clipboard is open.
    EXPECT_FALSE(first.SetImage(QImage()));
    EXPECT_TRUE(first.SetImage(picture));
    first.Close();
    EXPECT_FALSE(CClipboard::IsOpenAnywhere());
    // QImage's comparison takes the pixel format into account, and the clipboard may hand the
    // picture back in another one.
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), picture);

    CClipboard third;
    EXPECT_TRUE(third.Open(nullptr)) << "free again";
}

TEST(ScriptedPrintDialog, AnswersWithAPdfFileOrCancels)
{
    CScriptedDialogHost host;
    QPrinter printer;
    // Answers are taken in the order queued: the first request gets the file, the second the
    // explicit cancel, and the third finds the queue empty.
    host.QueuePrinter("/tmp/answer.pdf");
    host.QueuePrinter(std::nullopt);
    EXPECT_TRUE(host.ChoosePrinter({nullptr, false}, printer));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), QStringLiteral("/tmp/answer.pdf"));
    EXPECT_FALSE(host.ChoosePrinter({nullptr, true}, printer));
    EXPECT_FALSE(host.ChoosePrinter({nullptr, false}, printer)) << "nothing queued: cancelled";
    // Cancelled requests are kept as well, so index 1 is the one asked for setup only.
    ASSERT_EQ(host.PrintRequests().size(), 3u);
    EXPECT_TRUE(host.PrintRequests()[1].setupOnly);
}

} // namespace
