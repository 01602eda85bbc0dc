/*
 * Checks the message boxes: which buttons, title and picture each kind gets, how an answer is
 * remembered, and what happens to the text when it is saved, copied or clicked. Box and YesNoAll
 * wrap the calls for Run and share one record, which carries the kind and setting names in and the
 * result out. Unticking the box in one Run changes what the next one does, so the order of runs
 * within a case matters. A Run without a script again means that no box may wait for an answer.
 */
#include "platform/rtf.h"
#include "suite/messages.h"
#include "suite/programs.h"
#include "suite/texts/common.h"
#include "support/fixture.h"

#include <QClipboard>
#include <QTextBrowser>

namespace tests {
namespace {

using enum tag_TLSEvent;

class Messages : public Fixture {
protected:
    auto Box(MessageKind kind, std::string text = "Wipe it?", const char* closeCaption = nullptr)
    {
        // Set when Box is called, not when the box opens, so a callable should be run before Box
        // is called again with another kind.
        record.dwKind = kind;
        // Copies the text but only the pointer to closeCaption, which must outlive the call.
        return [=, this] {
            return LSDoInputErrorMsg(&owner, nullptr, "Shredder", nullptr, nullptr, closeCaption, text.c_str(),
                                     &record);
        };
    }

    auto YesNoAll(bool* pbAbort)
    {
        return
            [=, this] { return LSDoInputYesNoAll(&owner, nullptr, "Copy", "Replace report.pdf?", pbAbort, &record); };
    }

    static Script UntickAndPress(const char* button)
    {
        // An unticked box asks for the answer to be remembered; the picture is named after the
        // button.
        return [button](User& me) {
            me.Tick("chkbShowNext", false);
            me.Screenshot(button);
            me.Press(button);
        };
    }

    // The value name ASKX says whether to ask at all; the remembered answer is stored beside it as
    // ASKX_DEFANS.
    TLSErrorInf record{.szSection = "SHREDDER", .szValueName = "ASKX"};
};

TEST_F(Messages, EachKindHasItsButtons)
{
    using Names = std::vector<std::string>;
    const std::tuple<MessageKind, const char*, Names> cases[] = {
        {MessageKind::Error, nullptr, {"btnClose", "btnSave"}},
        {MessageKind::Notice, nullptr, {"btnJa", "btnNein"}},
        {MessageKind::Question, nullptr, {"btnJa", "btnNein"}},
        {MessageKind::Question, "Later", {"btnJa", "btnNein", "btnClose"}},
        {MessageKind::QuestionWithCancel, nullptr, {"btnJa", "btnNein", "btnClose"}},
        {MessageKind::Information, nullptr, {"btnClose"}}};
    // Without setting names there is nowhere to remember an answer. That is why chkbShowNext is
    // looked for below yet appears in no expected list.
    record = {};
    for (const auto& [kind, closeCaption, expected] : cases) {
        Names shown;
        // Starts as Yes so that the Cancel expected below can only come from the Escape key.
        record.dwResult = Yes;
        EXPECT_TRUE(Run(Box(kind, "  <b>%s</b>\n", closeCaption), [&](User& me) {
            for (const char* name : {"btnJa", "btnNein", "btnClose", "btnSave", "chkbShowNext"})
                if (me.IsVisible(name))
                    shown.push_back(name);
            // The blanks around the text are trimmed, while the tag and the %s stay literal: the
            // text is neither markup nor a format string.
            EXPECT_EQ(me.Text("redtMsg"), "<b>%s</b>");
            me.Key(Qt::Key_Escape);
        }));
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(record.dwResult, Cancel);
    }
    // The kind None succeeds without a box, whereas an empty text is a failure with an error of
    // its own.
    EXPECT_TRUE(Run(Box(MessageKind::None)));
    EXPECT_FALSE(Run(Box(MessageKind::Error, "")));
    EXPECT_THAT(ErrorText(&owner), HasSubstr("Could not open the message window (STA_DoInputErrorMsg)!"));
}

TEST_F(Messages, EachKindHasItsOwnTitleAndPicture)
{
    struct Case {
        MessageKind kind;
        const char* caption;
        const char* title;
        const char* icon;
    };
    // The caption "Shredder" is added to the title of a question, and the program's name leaves
    // the title to the kind. The caption "Warning" replaces the title and picture of both kinds
    // tried with it.
    const Case cases[] = {
        {MessageKind::Error, XLS_PROGRAM_NAME, "Error", "dialog-error"},
        {MessageKind::Notice, XLS_PROGRAM_NAME, "Notice", "dialog-warning"},
        {MessageKind::Question, "Shredder", "Question - Shredder", "dialog-question"},
        {MessageKind::Information, XLS_PROGRAM_NAME, "Information", "dialog-information"},
        {MessageKind::Notice, "Warning", "Warning", "dialog-warning"},
        {MessageKind::Question, "Warning", "Warning", "dialog-warning"},
    };
    for (const auto& [kind, caption, title, icon] : cases) {
        SCOPED_TRACE(Format("%d %s", int(kind), caption));
        record.dwKind = kind;
        Run([&] { return LSDoInputErrorMsg(&owner, nullptr, caption, nullptr, nullptr, nullptr, "Go on?", &record); },
            [&](User& me) {
                EXPECT_EQ(me.Text("lblTitle"), title);
                me.With<QWidget>("lblTitle", [&](QWidget& label) {
                    EXPECT_EQ(label.window()->windowIcon().name(), icon);
                    // A null pixmap has the cache key 0, so this tells whether a picture was
                    // really loaded.
                    EXPECT_EQ(label.window()->findChild<QLabel*>("pbKind")->pixmap().cacheKey() != 0, true);
                });
                me.Key(Qt::Key_Escape);
            });
    }
}

TEST_F(Messages, AFailureShowsItsReasonFirstAndNamesNoProgramFile)
{
    // The helper program has not been installed in this test, so starting it fails and supplies
    // the reason that must precede the caller's own sentence.
    const auto fail = [this] {
        return TLSError::StdErrorMsg(&owner, StartSuiteProgram(&owner, CallerProgram(), {"/SOMETHING"}),
                                     "DoImportSettingsXML failed!");
    };
    Run(fail, [](User& me) {
        const std::string text = me.Dismiss();
        EXPECT_THAT(text, testing::StartsWith("The suite's helper program: not available on this system"));
        EXPECT_THAT(text, testing::EndsWith("DoImportSettingsXML failed!"));
        EXPECT_THAT(text, Not(HasSubstr(".exe")));
    });
}

TEST_F(Messages, AnAnswerIsRememberedOnceTheBoxIsUnticked)
{
    // The box stays ticked, so this No is not remembered and the next Run has to ask again.
    EXPECT_TRUE(Run(Box(MessageKind::Question), [](User& me) { me.Press("btnNein"); }));
    EXPECT_EQ(record.dwResult, No);
    EXPECT_TRUE(Run(Box(MessageKind::Question), UntickAndPress("btnJa")));
    EXPECT_EQ(record.dwResult, Yes);
    EXPECT_EQ(Stored(Hive::User, "SHREDDER", "ASKX"), "NO");
    EXPECT_EQ(Stored(Hive::User, "SHREDDER", "ASKX_DEFANS"), "YES");

    // Overwritten so that the Yes below must come from the stored answer and not from the previous
    // run.
    record.dwResult = Cancel;
    EXPECT_TRUE(Run(Box(MessageKind::Question)));
    EXPECT_EQ(record.dwResult, Yes);
}

TEST_F(Messages, ACallerWhoStoresAnswersItselfOnlyLearnsOfTheWish)
{
    // Goes in as false, meaning the caller stores answers itself, and comes back as true once the
    // user unticks the box.
    record.bStoreAnswer = false;
    Run(Box(MessageKind::Question), UntickAndPress("btnJa"));
    EXPECT_TRUE(record.bStoreAnswer);
    // Nothing was switched off in the settings: the question is still to be asked, and no answer
    // lies beside it.
    EXPECT_EQ(Stored(Hive::User, "SHREDDER", "ASKX"), "YES");
    EXPECT_EQ(Stored(Hive::User, "SHREDDER", "ASKX_DEFANS"), "<missing>");
}

TEST_F(Messages, YesNoAllGivesEachAnswerAndRemembersItAsYesOrNo)
{
    // Button, answer given at once, and answer given when asked again. YesToAll returns as Yes and
    // NoToAll as No, so the "all" is not kept.
    const std::tuple<const char*, tag_TLSEvent, tag_TLSEvent> cases[] = {
        {"btnJa", Yes, Yes}, {"btnJaAlle", YesToAll, Yes}, {"btnNein", No, No}, {"btnNeinAlle", NoToAll, No}};
    for (const auto& [button, answer, remembered] : cases) {
        // Gives each case its own setting name; otherwise the first remembered answer would settle
        // the remaining cases.
        CopyText(record.szValueName, button);
        bool abort = true;
        EXPECT_EQ(Run(YesNoAll(&abort), UntickAndPress(button)), answer);
        EXPECT_FALSE(abort);
        EXPECT_EQ(Run(YesNoAll(&abort)), remembered) << button;
    }
}

TEST_F(Messages, YesNoAllCanBeCancelledOnlyWithAnAbortFlag)
{
    bool abort = false;
    EXPECT_EQ(Run(YesNoAll(&abort), [](User& me) { me.Press("btnAbbruch"); }), Cancel);
    EXPECT_TRUE(abort);
    // LSDoInputErrorMsg is given no abort flag to report through, so the cancel button is
    // disabled.
    EXPECT_TRUE(Run(Box(MessageKind::YesNoAll), [](User& me) {
        EXPECT_FALSE(me.IsEnabled("btnAbbruch"));
        me.Press("btnNeinAlle");
    }));
    EXPECT_EQ(record.dwResult, NoToAll);
    // After both boxes have closed, the owner no longer refers to a window.
    EXPECT_EQ(owner.hOwnerWnd, nullptr);
}

TEST_F(Messages, ASilentOwnerIsNeverAsked)
{
    owner.bSilent = true;
    // Silence means consent for a YesNoAll question but refusal for StdAskMsg, so the two are not
    // interchangeable for a silent owner.
    EXPECT_EQ(Run(YesNoAll(nullptr)), YesToAll);
    EXPECT_FALSE(Run([&] { return TLSError::StdAskMsg(&owner, {.text = "Destroy the drive?"}); }));
}

TEST_F(Messages, AnErrorCanBeSavedAndALongOneScrolls)
{
    owner.bMessageToClipboard = true;
    // Braces and backslashes are control characters in RTF and the umlaut is not ASCII, so the
    // text survives saving only if it is escaped. The 4000 letters force the view to scroll.
    const std::string text = "{Größe} \\ " + std::string(4000, 'W');
    Run(Box(MessageKind::Error, text), [&](User& me) {
        me.With<QWidget>("redtMsg", [](QWidget& view) { EXPECT_LE(view.window()->height(), 600); });
        me.AwaitThat("the clipboard", [&] { return Utf8(QGuiApplication::clipboard()->text()) == text; });
        me.Screenshot("long-error");
        me.Press("btnSave");
        // Picked without an extension, yet read back below as report.rtf.
        me.Pick(Path("report"));
        me.Dismiss();
    });
    EXPECT_THAT(PlainTextOf(ReadFile("report.rtf")),
                testing::AllOf(HasSubstr("Version: "), testing::EndsWith("\n\n" + text)));
    // Once the box is gone, the message no longer lies on the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "***");
}

TEST_F(Messages, AnAddressInTheTextOpensAsWritten)
{
    Run(Box(MessageKind::Information, "See https://example.org/a%20b?c=d#e."), [](User& me) {
        me.With<QTextBrowser>("redtMsg", [](QTextBrowser& view) {
            // Sends the signal a click would send, with the address taken from the link that the
            // box itself made out of the text.
            Q_EMIT view.anchorClicked(view.document()->find("example").charFormat().anchorHref());
        });
        me.Dismiss();
    });
    // The full stop that ends the sentence is not part of the link, and the escaped blank, query
    // and fragment arrive unchanged.
    EXPECT_THAT(AwaitArgumentsOf("xdg-open"), ElementsAre("https://example.org/a%20b?c=d#e"));
}

} // namespace
} // namespace tests
