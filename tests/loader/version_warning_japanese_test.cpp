// The library's one warning on the loader's road: a project of system version 3 written to a
// sensor of version 5 runs the version conversion, whose warning the transfer dialog shows in a
// box of its own, in Japanese as every other text of the loader, and also when the bound
// edition's file is spelt in capitals.
#include <optional>

#include <QTest>

#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "tests/loader/transfer_fixture.h"
#include "ui/screen_text.h"
#include "ui/string_table.h"

namespace {

class VersionWarningRoad : public TransferTest {
protected:
    // The loader in the language (which the library follows as the loader does) against the
    // simulated sensor, with the edition under that file name, its work area read from it.
    void ReadProject(LanguageId language, const std::string& editionFile)
    {
        language_.emplace(kLanguageVariable, language == LanguageId::Japanese ? "1041" : "1033");
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(RDA410SP_LIBRARY_PATH, bytes));
        ASSERT_TRUE(WriteWholeFile(program_.Path() + editionFile, bytes));
        PutSensor(sensor_.Path());
        SetRead(READ_PARAMETER, 1);
        ASSERT_TRUE(StartSim(sim_, sensor_.Path()));
        MakeApp(language, FastThreads());
        ASSERT_TRUE(app_->InitInstance());
        ClickStart();
        TriggerMenuItem(ID_TRANSFER_READ);
        ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_READ_COMPLETED});
        host_.ClearMessages();
        ASSERT_EQ(sim_.Stop(), 0);
    }

    // The project's setting data become data of system version 3 and are written to the second
    // sensor, of version 5: the warning, then the failure, since no library of system version 3
    // lies beside the program. The warning's box.
    MessageBoxRequest WriteAsVersionThree()
    {
        std::string system = FileBytes(WorkArea() + "param/system.sys");
        system.replace(0, 8, std::string("3000000") + '\0');
        EXPECT_TRUE(WriteWholeFile(WorkArea() + "param/system.sys", system));
        Put(sensor2_.Path(), "system.sys", SystemFile("5000717", "RDA410K ", 77));
        EXPECT_TRUE(StartSim(second_, sensor2_.Path()));
        SetWrite(WRITE_PARAMETER, 1);
        SetWrite(WRITE_PICTURE, 0);
        ClickStart();
        TriggerMenuItem(ID_TRANSFER_WRITE);
        EXPECT_EQ(host_.Messages().size(), 2u);
        if (host_.Messages().size() != 2u)
            return {};
        EXPECT_EQ(host_.Messages()[0].owner, &app_->TransferDialog());
        EXPECT_EQ(host_.Messages()[1].textId, 4110u);
        EXPECT_EQ(Tree(sensor2_.Path()), std::vector<std::string>{"system.sys"});
        return host_.Messages()[0];
    }

    // The transfer dialog's Start, clicked as a user clicks it, and the dialog run to its end.
    void ClickStart()
    {
        host_.QueueModal([](CDialog& dialog) {
            auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
            ClickButton(transfer, IDOK);
            EXPECT_TRUE(QTest::qWaitFor([&] { return transfer.IsEnded(); }, kWait));
        });
    }

    std::optional<ScopedVariable> language_;
};

TEST_F(VersionWarningRoad, TheWarningOfTheVersionConversionIsShownInJapanese)
{
    ReadProject(LanguageId::Japanese, "rda410sp_001.so");
    const MessageBoxRequest warning = WriteAsVersionThree();
    EXPECT_EQ(warning.text,
              QStringLiteral("RD-A410K/A430KのシステムVer.4ではグレーサーチモジュールの角度検出機能が無効になっています。\n"
                             "グレーサーチモジュールで角度検出機能を使用されている場合は、フレームサーチモジュール等に置き換える必要があります。"));
    // The bytes the library handed over are code page 932: "の" is 82 CC, "シ" 83 56.
    const std::optional<std::string> bytes = ScreenToCp932(warning.text);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->starts_with("RD-A410K/A430K\x82\xCC\x83V\x83X\x83" "e\x83\x80Ver.4\x82\xC5\x82\xCD"));
}

// The receiver of the warning is found in the edition the program bound, under the name its
// folder lists.
TEST_F(VersionWarningRoad, TheWarningOfAnEditionSpeltInCapitalsIsShown)
{
    ReadProject(LanguageId::English, "RDA410SP_003.so");
    EXPECT_EQ(WriteAsVersionThree().text,
              QStringLiteral("The angle detecting function of the Graysearch module is invalid in system Ver4 of "
                             "RD-A410K/A430K. \nWhen the angle detecting function is used by the Graysearch module, "
                             "it is necessary to replace it with the Framesearch module etc."));
}

} // namespace
